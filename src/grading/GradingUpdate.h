#pragma once

#include <QString>

#include "delivery/FtpDownload.h"
#include "delivery/StagedInstall.h"
#include "delivery/UpdateFlow.h"

// Replacing the grading database "kakuduke.dat" with a newer edition, from
// the service's FTP folder or from a folder the user picked. The edition
// arrives inside a self-extracting package. The package runs in a staging
// folder of its own; only a database that passes the check is renamed over
// "kakuduke.dat", and only then is the server's stamp taken over. A failure
// at any step leaves the database and the stamp as they were.
namespace grading {

inline constexpr char kGradingFile[] = "kakuduke.dat";
inline constexpr char kGradingPackage[] = "kakuduke.EXE";
inline constexpr char kLocalStamp[] = "rev_kaku.ini";
inline constexpr char kServerStamp[] = "rev_kaku.hp";
// The section of dorvane.ini that names the service's FTP folder.
inline constexpr char kGradingFtpGroup[] = "GradingFtp";

// Our numbers of the failures the error box shows.
inline constexpr int kErrNoStamp = 3111;                   // a stamp file without an item
inline constexpr int kErrNoDatabase = 3112;                // the package wrote no database
inline constexpr int kErrBadDatabase = 3113;               // what it wrote is not a sound one
inline constexpr int kErrStaging = delivery::kErrStaging;  // no staging folder could be made

using delivery::StampAnswer;
using delivery::StampCheck;

// Deletes "rev_kaku.hp", fetches the server's stamp into it and compares its
// first item with that of "rev_kaku.ini". A database that fails the check
// is never current, whatever the stamps say: the answer is Offer.
StampCheck checkServerStamp(const QString& appPath);

using delivery::InstallResult;
using delivery::InstallStage;

// Web mode: the server's package through the staging folder; then the
// server's stamp "rev_kaku.hp" over "rev_kaku.ini", and ".hp" deleted.
InstallResult installFromServer(const QString& appPath);

// Folder mode: `package` (found with findPackage) through the staging
// folder. The stamp is not touched.
InstallResult installFromFolder(const QString& appPath, const QString& package);

// The package "kakuduke.EXE" in `folder`, its name in any letter case; ""
// when there is none.
QString findPackage(const QString& folder);

// Test hook: the time a package may run (seconds; 0 restores the default).
void setPackageLimitForTest(int seconds);

}  // namespace grading
