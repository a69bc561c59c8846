#pragma once

#include <QString>
#include <optional>

#include "delivery/FtpDownload.h"
#include "delivery/StagedInstall.h"
#include "delivery/UpdateFlow.h"
#include "platform/ProgramFiles.h"

// Replacing the main program file with a newer one, in the program folder
// (the updater's own folder). The new program arrives inside a
// self-extracting package, from the service's FTP folder or from a folder
// the user picked. The package runs in a staging folder of its own; only a
// program that passes the check is renamed over the old one, and only then
// does the server's stamp follow. A failure at any step leaves the program
// and both stamps as they were.
namespace updater {

// Beside the updater: the package and stamp names (delivered with the
// installation), and the service's FTP folder and time limits.
inline constexpr char kInfoFile[] = "prgup_info.ini";
inline constexpr const char* kSettingsFile = app::kUpdaterSettingsFileName;
inline constexpr const char* kStagingPrefix = platform::kProgramStagingPrefix;
inline constexpr char kDefaultFolder[] = "/home/dv_file/";

// Our numbers of the failures the error box shows.
inline constexpr int kErrNoStamp = 3121;      // a stamp file without an item
inline constexpr int kErrNoProgram = 3122;    // the package wrote no program
inline constexpr int kErrBadProgram = 3123;   // what it wrote is not a program
inline constexpr int kErrNotWritable = 3125;  // the program folder may not be written

// "prgup_info.ini": the package's file name and the stamp's base name, used
// as they stand, also for the names on the server.
struct UpdateInfo {
    QString package;
    QString stampBase;
    QString localStamp() const { return stampBase + QStringLiteral(".ini"); }
    QString serverStamp() const { return stampBase + QStringLiteral(".hp"); }
};
// nullopt when the file is missing, unreadable or holds fewer than two items.
std::optional<UpdateInfo> readUpdateInfo(const QString& folder);

// provex.ini [Ftp]: Host, Port, User, Password1 (the first attempt),
// Password2 (the second), Folder, Tls, CaFile.
delivery::FtpEndpoint readUpdateEndpoint(const QString& folder);
// provex.ini [Update] Timeout: how long the package may run (seconds);
// 600 when unset. A value the key does not take is named in `problem`.
int readPackageLimit(const QString& folder, QString* problem = nullptr);

// Refuses a program folder the user may not write (an installation of the
// whole system, which its package manager updates): `code` 0 when it may.
delivery::Outcome checkProgramFolder(const QString& folder);

using delivery::StampAnswer;
using delivery::StampCheck;
// Deletes the ".hp" stamp, fetches the server's ".ini" stamp into it and
// compares its first item with the local stamp's.
StampCheck checkServerStamp(const QString& folder, const UpdateInfo& info);

using delivery::InstallResult;
using delivery::InstallStage;

// Web mode: the server's package through the staging folder; then the
// ".hp" stamp over the ".ini" one (".hp" stays).
InstallResult installFromServer(const QString& folder, const UpdateInfo& info);

// Folder mode: `package` (found with findPackage) through the staging
// folder. The stamps are not touched.
InstallResult installFromFolder(const QString& folder, const UpdateInfo& info,
                                const QString& package);

// Mail mode: the attachment file `attachment` through the staging folder,
// as "dorvUP11.EXE". The stamps are not touched.
inline constexpr char kMailPackage[] = "dorvUP11.EXE";
InstallResult installFromAttachment(const QString& folder, const QString& attachment);

// An attachment is taken for the program package when its name holds the
// first 8 characters of the package's name (letter case counts).
bool isProgramAttachment(const QString& name, const UpdateInfo& info);

// The package named in `info` in `source`, its name in any letter case (a
// disc written elsewhere may carry it in capitals); "" when there is none.
QString findPackage(const QString& source, const UpdateInfo& info);

// At start: removes what an updater that was killed left behind (staging
// folders that no running updater holds, half-written stamp copies),
// after putting back the files of an update it left half done.
delivery::Restored removeLeftovers(const QString& folder, const UpdateInfo& info);

}  // namespace updater
