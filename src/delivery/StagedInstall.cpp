#include "delivery/StagedInstall.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "delivery/FtpDownload.h"
#include "delivery/Staging.h"
#include "platform/FileOps.h"

namespace delivery {

namespace {

QString inFolder(const QString& folder, const QString& name) {
    return folder + QLatin1Char('/') + name;
}

// The SHA-256 of a regular file; empty when it cannot be read.
QByteArray digestOf(const QString& path) {
    QFile file(path);
    if (!isRegularFile(path) || !file.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    return hash.addData(&file) ? hash.result() : QByteArray();
}

// After a failed step: every kept file is put back, and the error says
// which. A copy that could not be put back is the only whole one left:
// the staging folder stays for the next start to try again.
Outcome withRestore(Outcome outcome, KeptFiles& kept, StagingFolder& staging) {
    const Restored restored = kept.restore();
    outcome.text += restored.sentence();
    if (!restored.stuck.isEmpty()) staging.leaveForNextStart();
    return outcome;
}

// Everything in the staging folder must be a regular file before anything
// of it is read: a link would make a check read one file and the rename
// install another.
Outcome onlyRegularFiles(const QString& stagingPath) {
    const QDir dir(stagingPath);
    for (const QString& name :
         dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (!isRegularFile(dir.filePath(name))) {
            return {kErrNotRegular,
                    QStringLiteral("更新ファイルが通常のファイルでないもの「%1」（リンク、フォルダ"
                                   "など）を作成したため、更新を中止しました。")
                        .arg(name)};
        }
    }
    return {};
}

}  // namespace

InstallResult runStagedInstall(const StagedInstall& job) {
    const auto failed = [](const Outcome& outcome) {
        return InstallResult{InstallStage::Failed, outcome};
    };
    // In the target folder: the same file system, so each final rename is
    // atomic.
    StagingFolder staging(job.folder, job.stagingPrefix);
    if (!staging.isValid()) {
        return failed({kErrStaging, QStringLiteral("作業用フォルダを作成できません。（%1）")
                                        .arg(QDir::toNativeSeparators(job.folder))});
    }
    const QString package = staging.filePath(job.packageName);
    if (const Outcome fetched = job.fetch(package); !fetched.ok()) {
        // A setting the user must mend (changed while the question was up)
        // is no failed transfer: nothing was sent, and the box names it.
        const bool transfer = job.fetchIsTransfer && fetched.code != kErrSettingValue;
        return {transfer ? InstallStage::TransferFailed : InstallStage::Failed, fetched};
    }
    // The package as fetched (and then checked): only these bytes may
    // follow the programs into the folder, never what the package left
    // under its name.
    const QByteArray fetchedDigest = job.installPackage ? digestOf(package) : QByteArray();
    KeptFiles kept(job.folder, staging.path());
    if (const Outcome copied = kept.keep(job.keep); !copied.ok()) return failed(copied);

    if (const Outcome run = RunPackage(package, staging.path(), job.limitSeconds); !run.ok())
        return failed(withRestore(run, kept, staging));
    if (const QStringList changed = kept.changed(); !changed.isEmpty()) {
        return failed(withRestore(
            {kErrWroteOutside,
             QStringLiteral("更新ファイルが作業用フォルダの外のファイル「%1」を変更したため、"
                            "更新を中止しました。")
                 .arg(changed.join(QStringLiteral("」「")))},
            kept, staging));
    }
    if (const Outcome regular = onlyRegularFiles(staging.path()); !regular.ok())
        return failed(withRestore(regular, kept, staging));
    QStringList files;
    if (const Outcome check = job.verify(staging.path(), &files); !check.ok())
        return failed(withRestore(check, kept, staging));
    const bool packageWhole =
        job.installPackage && !fetchedDigest.isEmpty() && digestOf(package) == fetchedDigest;
    if (packageWhole) files.prepend(job.packageName);
    // Each file on disk before its name is: a power cut after the rename
    // never leaves an empty file under the installed name.
    for (const QString& name : files) {
        if (!db::syncToDisk(staging.filePath(name))) {
            return failed(withRestore(
                {db::kErrDeviceIO,
                 QStringLiteral(
                     "ディスクの読み書きに失敗したため、ファイル「%1」を書き込めません。")
                     .arg(name)},
                kept, staging));
        }
    }
    db::syncToDisk(staging.path());
    // A package that changed itself stays behind; an earlier update's
    // package under its name would then pass for the one just installed.
    // It goes before any rename, so that the folder never holds the new
    // programs beside an older package.
    if (job.installPackage && !packageWhole) {
        QString error;
        const QString earlier = inFolder(job.folder, job.packageName);
        if (!db::removeFile(earlier, &error)) {
            return failed(withRestore({db::kErrPermissionDenied, error}, kept, staging));
        }
    }
    for (const QString& name : files) {
        db::FileError error;
        if (!db::renameOver(staging.filePath(name), inFolder(job.folder, name), job.access, &error))
            return failed(withRestore({error.number, error.text}, kept, staging));
    }
    // From here on a later start keeps the new files. Should the mark not
    // reach the disk, the folder goes all the same when this returns; only
    // a kill before that would put the old files back, each whole.
    kept.markInstalled();
    return {InstallStage::Done, {}};
}

}  // namespace delivery
