#include "platform/FileOps.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>
#include <cerrno>
#include <cstdio>

namespace db {

namespace {
std::function<void()>& stepHook() {
    static std::function<void()> hook;
    return hook;
}

enum class Step { Read, Write, Replace };

// The failure of `step` on `path` from the system's error number `err`
// (taken right after the failing call; 0 when none was given).
void setError(FileError* error, int err, const QString& path, Step step) {
    if (!error) return;
    QString cause;
    int number = kErrFileAccess;
    switch (err) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            cause = QStringLiteral("ディスクがいっぱいのため");
            number = kErrDiskFull;
            break;
        case EACCES:
        case EPERM:
        case EROFS:
            cause = QStringLiteral(
                "ファイルまたはフォルダが読み取り専用か、"
                "アクセスが許可されていないため");
            number = kErrPermissionDenied;
            break;
        case ENOENT:
        case ENOTDIR:
            cause = QStringLiteral("ファイルまたはフォルダが見つからないため");
            number = step == Step::Read ? kErrFileNotFound : kErrPathNotFound;
            break;
        case EIO:
            cause = QStringLiteral("ディスクの読み書きに失敗したため");
            number = kErrDeviceIO;
            break;
        default:
            cause = QStringLiteral("ファイルにアクセスできないため");
            break;
    }
    const QString file = QFileInfo(path).fileName();
    QString what;
    switch (step) {
        case Step::Read:
            what = QStringLiteral("ファイル「%1」を読み込めません。").arg(file);
            break;
        case Step::Write:
            what = QStringLiteral("ファイル「%1」を書き込めません。").arg(file);
            break;
        case Step::Replace:
            what = QStringLiteral("ファイル「%1」を置き換えられません。").arg(file);
            break;
    }
    *error = {number, cause + QStringLiteral("、") + what};
}

// A step for a caller that takes the failure as text only.
template <class F>
auto withText(QString* error, F step) {
    FileError e;
    auto result = step(&e);
    if (error && !e.text.isEmpty()) *error = e.text;
    return result;
}

}  // namespace

bool syncToDisk(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

void setFileStepHook(std::function<void()> hook) { stepHook() = std::move(hook); }

void fileStep() {
    if (stepHook()) stepHook()();
}

QString temporaryPathBeside(const QString& target) {
    const QFileInfo info(target);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".") +
           QUuid::createUuid().toString(QUuid::Id128).left(12) + QStringLiteral(".tmp");
}

QString temporaryTargetName(const QString& fileName) {
    static const QRegularExpression shape(QStringLiteral("^\\.(.+)\\.[0-9a-f]{12}\\.tmp$"));
    const QRegularExpressionMatch m = shape.match(fileName);
    return m.hasMatch() ? m.captured(1) : QString();
}

bool removeFile(const QString& path, QString* error) {
    if (!QFileInfo::exists(path)) return true;
    fileStep();
    if (!QFile::remove(path)) {
        if (error) {
            *error = QStringLiteral("ファイル「%1」を削除できませんでした。")
                         .arg(QFileInfo(path).fileName());
        }
        return false;
    }
    syncToDisk(QFileInfo(path).absolutePath());
    fileStep();
    return true;
}

bool renameOver(const QString& temporary, const QString& target, FileError* error) {
    fileStep();
    if (std::rename(QFile::encodeName(temporary).constData(),
                    QFile::encodeName(target).constData()) != 0) {
        const int err = errno;
        QFile::remove(temporary);
        setError(error, err, target, Step::Replace);
        return false;
    }
    // The new contents are in place either way; a folder that cannot be
    // flushed (some network shares) only loses the durability guarantee.
    syncToDisk(QFileInfo(target).absolutePath());
    fileStep();
    return true;
}

bool isWritable(const QString& path) {
    return ::access(QFile::encodeName(path).constData(), W_OK) == 0 &&
           (QFileInfo(path).permissions() & QFileDevice::WriteOwner);
}

bool writeFileAtomically(const QString& target, const QByteArray& bytes, FileError* error) {
    const QString tmp = temporaryPathBeside(target);
    QFile out(tmp);
    errno = 0;
    bool ok = out.open(QIODevice::WriteOnly | QIODevice::Truncate);
    fileStep();
    ok = ok && out.write(bytes) == bytes.size() && out.flush();
    fileStep();
    ok = ok && ::fsync(out.handle()) == 0;
    const int err = errno;
    out.close();
    if (!ok) {
        QFile::remove(tmp);
        setError(error, err, target, Step::Write);
        return false;
    }
    return renameOver(tmp, target, error);
}

bool copyFileAtomically(const QString& source, const QString& target, FileError* error) {
    const QString tmp = copyToTemporaryBeside(source, target, error);
    return !tmp.isEmpty() && renameOver(tmp, target, error);
}

QString copyToTemporaryBeside(const QString& source, const QString& target, FileError* error) {
    QFile in(source);
    errno = 0;
    if (!in.open(QIODevice::ReadOnly)) {
        setError(error, errno, source, Step::Read);
        return QString();
    }
    const QString tmp = temporaryPathBeside(target);
    QFile out(tmp);
    errno = 0;
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        setError(error, errno, target, Step::Write);
        return QString();
    }
    fileStep();
    bool ok = true;
    bool readFailed = false;
    errno = 0;
    while (ok && !in.atEnd()) {
        // Pieces small enough that a test can stop the process mid-copy.
        const QByteArray chunk = in.read(1 << 16);
        ok = !chunk.isEmpty() || in.atEnd();
        readFailed = !ok;
        if (ok && out.write(chunk) != chunk.size()) ok = false;
        fileStep();
    }
    readFailed = readFailed || in.error() != QFileDevice::NoError;
    ok = ok && !readFailed && out.flush() && ::fsync(out.handle()) == 0;
    const int err = errno;
    out.close();
    fileStep();
    if (!ok) {
        QFile::remove(tmp);
        if (readFailed) {
            setError(error, err, source, Step::Read);
        } else {
            setError(error, err, target, Step::Write);
        }
        return QString();
    }
    return tmp;
}

bool copyFileAtomically(const QString& source, const QString& target, QString* error) {
    return withText(error, [&](FileError* e) { return copyFileAtomically(source, target, e); });
}

bool renameOver(const QString& temporary, const QString& target, QString* error) {
    return withText(error, [&](FileError* e) { return renameOver(temporary, target, e); });
}

QString copyToTemporaryBeside(const QString& source, const QString& target, QString* error) {
    return withText(error, [&](FileError* e) { return copyToTemporaryBeside(source, target, e); });
}

bool writeFileAtomically(const QString& target, const QByteArray& bytes, QString* error) {
    return withText(error, [&](FileError* e) { return writeFileAtomically(target, bytes, e); });
}

}  // namespace db
