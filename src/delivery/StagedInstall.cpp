#include "delivery/StagedInstall.h"

#include <QDir>

#include "delivery/Staging.h"
#include "platform/FileOps.h"

namespace delivery {

InstallResult runStagedInstall(const StagedInstall& job) {
    const auto failed = [](const Outcome& outcome) {
        return InstallResult{InstallStage::Failed, outcome};
    };
    // In the target folder: the same file system, so each final rename is
    // atomic.
    const StagingFolder staging(job.folder, job.stagingPrefix);
    if (!staging.isValid()) {
        return failed({kErrStaging, QStringLiteral("作業用フォルダを作成できません。（%1）")
                                        .arg(QDir::toNativeSeparators(job.folder))});
    }
    const QString package = staging.filePath(job.packageName);
    if (const Outcome fetched = job.fetch(package); !fetched.ok()) {
        return {job.fetchIsTransfer ? InstallStage::TransferFailed : InstallStage::Failed, fetched};
    }
    if (const Outcome run = RunPackage(package, staging.path(), job.limitSeconds); !run.ok())
        return failed(run);
    QStringList files;
    if (const Outcome check = job.verify(staging.path(), &files); !check.ok()) return failed(check);
    for (const QString& name : files) {
        db::FileError error;
        if (!db::renameOver(staging.filePath(name), job.folder + QLatin1Char('/') + name, &error))
            return failed({error.number, error.text});
    }
    return {InstallStage::Done, {}};
}

}  // namespace delivery
