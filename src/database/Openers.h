#pragma once

#include <QString>

#include "database/Database.h"
#include "platform/FileOps.h"

namespace db {

// Files of the application folder.
inline constexpr char kMainFile[] = "Dorvane.dat";
inline constexpr char kTmpFile[] = "dorv_tmp.dat";
inline constexpr char kJgmasFile[] = "Jgmas.dat";
inline constexpr char kOrgFile[] = "dorv_org.dat";
inline constexpr char kSetFile[] = "dorv_set.dat";
inline constexpr char kKakudukeFile[] = "kakuduke.dat";
// The edition stamp of the grading database.
inline constexpr char kKakudukeStampFile[] = "rev_kaku.ini";
inline constexpr char kClientFolder[] = "data";

// A client company's file in office mode: its code as six digits and
// ".dat", in the client folder. Only clientFileName spells the name, so the
// file access, the backup, the restore and the messages agree on it.

// The bare name, as a backup folder holds it ("000042.dat").
QString clientFileName(int code);

// The name within the application folder, as messages show it
// ("data/000042.dat").
QString clientFileLabel(int code);

// The full path under `appPath` ("<appPath>/data/000042.dat").
QString clientFilePath(const QString& appPath, int code);

// Holds the client folder of `appPath` for the run (db::HeldFolder): every
// member of an office may rename it and put a folder of hers under its
// name, so from the moment a run first opens it (its start, or the step
// that makes it) every file step in it reaches that very folder. True
// where it is held, and where none is there yet (the step that makes it
// holds it then); false where a link, a file or a pipe is under its name
// (`error` says what, naming it "data"). Holding another application
// folder's lets go of the one held before.
bool holdClientFolder(const QString& appPath, FileError* error = nullptr);

// Path of a file in the application folder (GLB_AppPath).
QString appFile(const QString& name);

// One connection per operation: open at its start, let it go at its end.
Connection OpenMainDatabase();
Connection OpenTmpDatabase();
Connection OpenJgmasDatabase();
Connection OpenOrgDatabase();
Connection OpenKakudukeDatabase();

}  // namespace db
