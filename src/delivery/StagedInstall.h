#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "delivery/FtpDownload.h"
#include "delivery/RunPackage.h"

namespace delivery {

// No staging folder could be made in the target folder.
inline constexpr int kErrStaging = 3114;

enum class InstallStage {
    Done,            // what the package brought is in place
    TransferFailed,  // the package did not arrive (a download)
    Failed,          // `outcome` says which step failed
};
struct InstallResult {
    InstallStage stage = InstallStage::Failed;
    Outcome outcome;
};

// An update that a self-extracting package brings. The package never runs
// where the files it replaces lie: it is put into a staging folder of the
// target folder, runs there, and what it wrote is checked; only then are
// the files renamed into the target folder, one by one, each whole. A
// failure at any step leaves the target folder as it was; the staging
// folder goes in any case.
struct StagedInstall {
    QString folder;         // where the files go; the staging folder is made inside
    QString stagingPrefix;  // its name: this and six random characters
    QString packageName;    // the package's name in the staging folder
    int limitSeconds = kPackageLimitSeconds;
    // Puts the package at `path` (a download or a copy).
    std::function<Outcome(const QString& path)> fetch;
    // A failed fetch is a transfer that failed (the caller shows its
    // connection line rather than an error box).
    bool fetchIsTransfer = false;
    // Checks what the package wrote in `stagingPath` and names the files to
    // rename into `folder`, in their order: the one that matters most last.
    std::function<Outcome(const QString& stagingPath, QStringList* files)> verify;
};

InstallResult runStagedInstall(const StagedInstall& job);

}  // namespace delivery
