/*
 * Replaces, copies and removes files so that the target's name leads to either the old contents or
 * the complete new ones. New bytes go into a hidden temporary file in the target's own folder, are
 * flushed to disk, and only then are renamed over the target; the folder is flushed last. One
 * process-wide hook runs between the steps, so a test can stop the work there.
 */
#include "database/FileOps.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>
#include <cstdio>

namespace db {

namespace {
std::function<void()>& stepHook() {
    static std::function<void()> hook;
    return hook;
}

void setError(QString* error, const QString& text) {
    if (error) *error = text;
}

// A rename is durable only once the folder that holds the name is on disk.
void syncFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}
}  // namespace

void setFileStepHook(std::function<void()> hook) { stepHook() = std::move(hook); }

void fileStep() {
    if (stepHook()) stepHook()();
}

QString temporaryPathBeside(const QString& target) {
    const QFileInfo info(target);
    // The temporary shares the target's folder because a rename cannot cross file systems. For
    // "/d/a.db" the result looks like "/d/.a.db.0123456789ab.tmp", with 12 random hex digits
    // keeping parallel writers apart.
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".") +
           QUuid::createUuid().toString(QUuid::Id128).left(12) + QStringLiteral(".tmp");
}

QString temporaryTargetName(const QString& fileName) {
    // Must stay in step with temporaryPathBeside(): ".a.db.0123456789ab.tmp" yields "a.db", and a
    // name of another shape yields a null string.
    static const QRegularExpression shape(QStringLiteral("^\\.(.+)\\.[0-9a-f]{12}\\.tmp$"));
    const QRegularExpressionMatch m = shape.match(fileName);
    return m.hasMatch() ? m.captured(1) : QString();
}

bool removeFile(const QString& path, QString* error) {
    // A file already gone counts as removed, and the hook does not run.
    if (!QFileInfo::exists(path)) return true;
    fileStep();
    if (!QFile::remove(path)) {
        setError(error, QStringLiteral("ファイル「%1」を削除できませんでした。")
                            .arg(QFileInfo(path).fileName()));
        return false;
    }
    syncFolder(QFileInfo(path).absolutePath());
    fileStep();
    return true;
}

bool renameOver(const QString& temporary, const QString& target, QString* error) {
    fileStep();
    if (std::rename(QFile::encodeName(temporary).constData(),
                    QFile::encodeName(target).constData()) != 0) {
        // The temporary is given up on failure, so callers have nothing left to clean up.
        QFile::remove(temporary);
        setError(error, QStringLiteral("ファイル「%1」を置き換えられませんでした。")
                            .arg(QFileInfo(target).fileName()));
        return false;
    }
    // The new contents are in place either way; a folder that cannot be
    // flushed (some network shares) only loses the durability guarantee.
    syncFolder(QFileInfo(target).absolutePath());
    fileStep();
    return true;
}

bool isWritable(const QString& path) {
    // For root, access() passes even on a file of mode 0444; the owner's write bit still marks it
    // read-only.
    return ::access(QFile::encodeName(path).constData(), W_OK) == 0 &&
           (QFileInfo(path).permissions() & QFileDevice::WriteOwner);
}

bool writeFileAtomically(const QString& target, const QByteArray& bytes, QString* error) {
    const QString tmp = temporaryPathBeside(target);
    QFile out(tmp);
    bool ok = out.open(QIODevice::WriteOnly | QIODevice::Truncate);
    fileStep();
    ok = ok && out.write(bytes) == bytes.size() && out.flush();
    fileStep();
    // flush() only hands Qt's buffer to the kernel. Without fsync before the rename, a power cut
    // could leave the new name on incomplete data.
    ok = ok && ::fsync(out.handle()) == 0;
    out.close();
    if (!ok) {
        QFile::remove(tmp);
        setError(
            error,
            QStringLiteral("ファイル「%1」を書き込めません。").arg(QFileInfo(target).fileName()));
        return false;
    }
    return renameOver(tmp, target, error);
}

bool copyFileAtomically(const QString& source, const QString& target, QString* error) {
    const QString tmp = copyToTemporaryBeside(source, target, error);
    return !tmp.isEmpty() && renameOver(tmp, target, error);
}

// On success the caller owns the returned file and must rename or delete it; an empty string means
// nothing is left behind.
QString copyToTemporaryBeside(const QString& source, const QString& target, QString* error) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        setError(
            error,
            QStringLiteral("ファイル「%1」を読み込めません。").arg(QFileInfo(source).fileName()));
        return QString();
    }
    const QString tmp = temporaryPathBeside(target);
    QFile out(tmp);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        setError(
            error,
            QStringLiteral("ファイル「%1」を書き込めません。").arg(QFileInfo(target).fileName()));
        return QString();
    }
    fileStep();
    bool ok = true;
    // A file of 200000 bytes takes three pieces of 65536 and one of 3392.
    while (ok && !in.atEnd()) {
        // Pieces small enough that a test can stop the process mid-copy.
        const QByteArray chunk = in.read(1 << 16);
        // An empty piece before the end is a failed read.
        ok = !chunk.isEmpty() || in.atEnd();
        if (ok && out.write(chunk) != chunk.size()) ok = false;
        fileStep();
    }
    ok = ok && in.error() == QFileDevice::NoError && out.flush() && ::fsync(out.handle()) == 0;
    out.close();
    fileStep();
    if (!ok) {
        QFile::remove(tmp);
        setError(error, QStringLiteral("ファイル「%1」のコピーに失敗しました。")
                            .arg(QFileInfo(target).fileName()));
        return QString();
    }
    return tmp;
}

}  // namespace db
