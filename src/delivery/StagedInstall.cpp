#include "delivery/StagedInstall.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include "delivery/Staging.h"
#include "platform/FileOps.h"

namespace delivery {

namespace {

// The copies of the installed files lie in the staging folder under these
// names; no package of the service writes such a name.
const QString kKeptPrefix = QStringLiteral(".kept-");

QString inFolder(const QString& folder, const QString& name) {
    return folder + QLatin1Char('/') + name;
}

// A regular file, not a link to one (nor a folder, device or pipe).
bool isRegularFile(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

// Whether `path` still is, byte for byte, a regular file like `copy`.
bool sameFile(const QString& path, const QString& copy) {
    if (!isRegularFile(path)) return false;
    QFile a(path), b(copy);
    if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly) || a.size() != b.size())
        return false;
    while (!a.atEnd()) {
        if (a.read(1 << 16) != b.read(1 << 16)) return false;
    }
    return true;
}

bool exists(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// The files of the target folder that an update may replace, as they were
// before the package ran: a copy of each in the staging folder (with its
// permissions), or the note that it was not there. Whatever the package
// did to them, and whatever step failed, each is put back whole by one
// rename.
class KeptFiles {
  public:
    KeptFiles(QString folder, QString staging)
        : folder_(std::move(folder)), staging_(std::move(staging)) {}

    Outcome keep(const QStringList& names) {
        for (const QString& name : names) {
            const QString live = inFolder(folder_, name);
            if (!exists(live)) {
                absent_ << name;
                continue;
            }
            db::FileError error;
            const QString copy = inFolder(staging_, kKeptPrefix + name);
            if (!db::copyFileAtomically(live, copy, &error)) return {error.number, error.text};
            QFile::setPermissions(copy, QFile::permissions(live));
            kept_ << name;
        }
        return {};
    }

    // Whether the package changed a file it had no business with.
    QStringList changed() const {
        QStringList names;
        for (const QString& name : kept_) {
            if (!sameFile(inFolder(folder_, name), inFolder(staging_, kKeptPrefix + name)))
                names << name;
        }
        for (const QString& name : absent_) {
            if (exists(inFolder(folder_, name))) names << name;
        }
        return names;
    }

    // Puts back every file that is not as it was; returns a sentence for
    // the failure box that says which ("" when none had changed).
    QString restore() {
        QStringList back, stuck;
        for (const QString& name : changed()) {
            const QString live = inFolder(folder_, name);
            bool ok;
            if (absent_.contains(name)) {
                ok = QFileInfo(live).isDir() ? false : db::removeFile(live);
            } else {
                // Not renameOver(): a rename that fails must not lose the copy.
                db::fileStep();
                ok = std::rename(
                         QFile::encodeName(inFolder(staging_, kKeptPrefix + name)).constData(),
                         QFile::encodeName(live).constData()) == 0;
                if (ok) {
                    db::syncToDisk(folder_);
                    db::fileStep();
                    kept_.removeAll(name);
                }
            }
            (ok ? back : stuck) << QStringLiteral("「%1」").arg(name);
        }
        QString text;
        if (!back.isEmpty()) {
            text = QStringLiteral("%1は更新前の状態に戻しました。").arg(back.join(QString()));
        }
        if (!stuck.isEmpty()) {
            text +=
                QStringLiteral("%1を更新前の状態に戻せませんでした。").arg(stuck.join(QString()));
        }
        return text;
    }

  private:
    QString folder_, staging_;
    QStringList kept_, absent_;
};

Outcome withRestore(Outcome outcome, KeptFiles& kept) {
    const QString note = kept.restore();
    if (!note.isEmpty()) outcome.text += note;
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
    const StagingFolder staging(job.folder, job.stagingPrefix);
    if (!staging.isValid()) {
        return failed({kErrStaging, QStringLiteral("作業用フォルダを作成できません。（%1）")
                                        .arg(QDir::toNativeSeparators(job.folder))});
    }
    const QString package = staging.filePath(job.packageName);
    if (const Outcome fetched = job.fetch(package); !fetched.ok()) {
        return {job.fetchIsTransfer ? InstallStage::TransferFailed : InstallStage::Failed, fetched};
    }
    KeptFiles kept(job.folder, staging.path());
    if (const Outcome copied = kept.keep(job.keep); !copied.ok()) return failed(copied);

    if (const Outcome run = RunPackage(package, staging.path(), job.limitSeconds); !run.ok())
        return failed(withRestore(run, kept));
    if (const QStringList changed = kept.changed(); !changed.isEmpty()) {
        return failed(withRestore(
            {kErrWroteOutside,
             QStringLiteral("更新ファイルが作業用フォルダの外のファイル「%1」を変更したため、"
                            "更新を中止しました。")
                 .arg(changed.join(QStringLiteral("」「")))},
            kept));
    }
    if (const Outcome regular = onlyRegularFiles(staging.path()); !regular.ok())
        return failed(withRestore(regular, kept));
    QStringList files;
    if (const Outcome check = job.verify(staging.path(), &files); !check.ok())
        return failed(withRestore(check, kept));
    // Each file on disk before its name is: a power cut after the rename
    // never leaves an empty file under the installed name.
    for (const QString& name : files) {
        if (!db::syncToDisk(staging.filePath(name))) {
            return failed(withRestore(
                {db::kErrDeviceIO,
                 QStringLiteral(
                     "ディスクの読み書きに失敗したため、ファイル「%1」を書き込めません。")
                     .arg(name)},
                kept));
        }
    }
    db::syncToDisk(staging.path());
    for (const QString& name : files) {
        db::FileError error;
        if (!db::renameOver(staging.filePath(name), inFolder(job.folder, name), &error))
            return failed(withRestore({error.number, error.text}, kept));
    }
    return {InstallStage::Done, {}};
}

}  // namespace delivery
