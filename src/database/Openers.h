#pragma once

#include <QString>

#include "database/Database.h"

namespace db {

// Files of the application folder.
inline constexpr char kMainFile[] = "Dorvane.dat";
inline constexpr char kTmpFile[] = "dorv_tmp.dat";
inline constexpr char kJgmasFile[] = "Jgmas.dat";
inline constexpr char kOrgFile[] = "dorv_org.dat";
inline constexpr char kSetFile[] = "dorv_set.dat";
inline constexpr char kKakudukeFile[] = "kakuduke.dat";
inline constexpr char kClientFolder[] = "data";

// Path of a file in the application folder (GLB_AppPath).
QString appFile(const QString& name);

// One connection per operation: open at its start, let it go at its end.
Connection OpenMainDatabase();
Connection OpenTmpDatabase();
Connection OpenJgmasDatabase();
Connection OpenOrgDatabase();
Connection OpenKakudukeDatabase();

}  // namespace db
