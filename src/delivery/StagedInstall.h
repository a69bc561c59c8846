#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "delivery/FtpDownload.h"
#include "delivery/RunPackage.h"
#include "platform/FileOps.h"

namespace delivery {

// No staging folder could be made in the target folder.
inline constexpr int kErrStaging = 3114;
// The package left something in the staging folder that is not a regular
// file (a link, a folder, a device, a pipe).
inline constexpr int kErrNotRegular = 3107;
// The package changed one of the installed files itself.
inline constexpr int kErrWroteOutside = 3108;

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
// target folder, runs there, and what it wrote is checked (only regular
// files, each checked by `verify`); only then are the files `verify` names
// flushed to disk and renamed into the target folder, one by one, each
// whole. Everything else the package wrote goes with the staging folder.
// The files of `keep` are copied into the staging folder before the
// package runs: after a failure at any step, or when the package changed
// one of them itself, each is put back, and the error says so.
// A journal beside the copies lets the next start do the same when this
// process is killed before the install is complete (KeptFiles). The
// staging folder goes in any case, unless it holds a copy that could not
// be put back.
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
    // The files of `folder` the update may replace or that a package could
    // harm (the settings beside them), by name.
    QStringList keep;
    // Checks what the package wrote in `stagingPath` and names the files to
    // rename into `folder`, in their order: the one that matters most last.
    std::function<Outcome(const QString& stagingPath, QStringList* files)> verify;
    // The access those files take in `folder`: a program keeps the mode it
    // was given when it was checked (Carried); data takes the access of the
    // file it replaces, its owner and list too (Kept; see db::renameOver).
    db::Access access = db::Access::Carried;
    // The package itself is renamed into `folder` too (before the files),
    // when it still is byte for byte what was fetched; otherwise a file of
    // its name already there (an earlier update's package) is removed.
    bool installPackage = false;
};

InstallResult runStagedInstall(const StagedInstall& job);

}  // namespace delivery
