#include "platform/FileOps.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>
#include <cerrno>
#include <climits>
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

QByteArray encoded(const QString& path) { return QFile::encodeName(path); }

// What a name that is not a file is, as a user would call it.
QString kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return QStringLiteral("フォルダ");
    if (S_ISCHR(mode) || S_ISBLK(mode)) return QStringLiteral("装置");
    if (S_ISFIFO(mode)) return QStringLiteral("パイプ");
    if (S_ISSOCK(mode)) return QStringLiteral("ソケット");
    return QStringLiteral("特殊なファイル");
}

// The file that a replace of `target` puts a new one in place of: the file
// under that name, or the one its link leads to. False when there is no
// such plain file (nothing there, a link to nothing, a folder).
bool replacedFile(const QString& target, struct stat* st) {
    return ::stat(encoded(target).constData(), st) == 0 && S_ISREG(st->st_mode);
}

// Group permissions no wider than everyone else's: what a file may give a
// group that is not the one its access was decided for.
mode_t groupAsOthers(mode_t mode) { return mode & (~S_IRWXG | ((mode & S_IRWXO) << 3)); }

// What a copy of the file `source` may allow as a file of `group`: nothing
// its original does not allow anyone, and to a group the original did not
// have, no more than to everyone. Whoever makes the copy may always read
// and write it.
mode_t copyLimit(const struct stat& source, gid_t group) {
    const mode_t mode = (source.st_mode & (S_IRWXU | S_IRWXG | S_IRWXO)) | S_IRUSR | S_IWUSR;
    return group == source.st_gid ? mode : groupAsOthers(mode);
}

// Gives the open file `fd` (a new file for a target) who may read and write
// it. Where it replaces the file `old`: that file's owner (where the
// process may give a file away), its group (one the process may give) and
// its permissions; a group that cannot be kept gets no more than everyone
// else has. A copy of `source` gets its original's group where it replaces
// nothing, and never more than copyLimit() allows. Permissions are only
// ever taken away from what the file has where nothing is replaced. False
// when the file would be open to more than `old` is; true where there is
// no `old`, since a file system that keeps no permissions (a FAT stick)
// has nothing to narrow.
bool settleAccess(int fd, const struct stat* old, const struct stat* source) {
    struct stat now;
    if (::fstat(fd, &now) != 0) return false;
    const uid_t owner = old && ::geteuid() == 0 ? old->st_uid : uid_t(-1);
    const gid_t group = old ? old->st_gid : source ? source->st_gid : now.st_gid;
    if ((owner != uid_t(-1) && now.st_uid != owner) || now.st_gid != group) {
        // Failing here only leaves the file with the process's own owner or
        // group (or a setgid folder's); the permissions below account for
        // that.
        if (::fchown(fd, owner, group) != 0 && owner != uid_t(-1))
            (void)::fchown(fd, uid_t(-1), group);
        if (::fstat(fd, &now) != 0) return false;
    }
    const mode_t all = S_IRWXU | S_IRWXG | S_IRWXO;
    mode_t allowed = all;
    if (old) {
        allowed = old->st_mode & all;
        if (now.st_gid != old->st_gid) allowed = groupAsOthers(allowed);
    }
    mode_t mode = old ? allowed : now.st_mode & all;
    if (source) mode &= copyLimit(*source, now.st_gid);
    if ((now.st_mode & 07777) != mode) {
        // A file system that keeps no permissions refuses the change; what
        // it gives every file is then no wider than what it gave the file
        // replaced.
        (void)::fchmod(fd, mode);
        if (::fstat(fd, &now) != 0) return false;
    }
    if ((now.st_mode & all & ~allowed) == 0) return true;
    errno = EPERM;
    return false;
}

// Opens `out` (a new temporary file for `target`) for writing, with the
// access it is to have before anything is written into it (settleAccess):
// a copy (of the file open as `source`) is never readable by more than its
// original nor than the file it is to replace, a file `ownerOnly` never by
// more than its owner, and any other new file takes the place of the file
// there as far as anyone can tell. While the access is being settled the
// file is empty, and its owner's alone where it replaces one or is to be
// its owner's.
bool openTemporary(QFile& out, const QString& target, int source = -1, bool ownerOnly = false) {
    struct stat old;
    struct stat original;
    const bool replacing = replacedFile(target, &old);
    const bool copying = source >= 0 && ::fstat(source, &original) == 0;
    mode_t mode = 0666;
    if (replacing || ownerOnly) {
        mode = S_IRUSR | S_IWUSR;
    } else if (copying) {
        mode &= original.st_mode | S_IRUSR | S_IWUSR;
    }
    const int fd =
        ::open(encoded(out.fileName()).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) return false;
    // A file for its owner alone is limited as a copy of one would be: the
    // new file itself, as made, is that original (its group the one the
    // folder gave it).
    const struct stat* limit = copying ? &original : nullptr;
    struct stat made;
    if (!copying && ownerOnly && ::fstat(fd, &made) == 0) limit = &made;
    // A file left too open here is refused when it is renamed into place.
    (void)settleAccess(fd, replacing ? &old : nullptr, limit);
    if (out.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) return true;
    const int err = errno;
    ::close(fd);
    errno = err;
    return false;
}

// Gives the new file `temporary`, as it is renamed over `target`, the
// access of the file it replaces (settleAccess) as far as the new file
// allows it already: the file there may have changed since the new one was
// made, and a copy keeps the limits of its original. False when the file
// would be open to more than the one it replaces; nothing to do when no
// plain file is there.
bool keepAccess(const QString& temporary, const QString& target) {
    struct stat old;
    if (!replacedFile(target, &old)) return true;
    const int fd = ::open(encoded(temporary).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat made;
    const bool ok = ::fstat(fd, &made) == 0 && settleAccess(fd, &old, &made);
    const int err = errno;
    ::close(fd);
    errno = err;
    return ok;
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

bool openTemporaryFile(QFile& out, const QString& target) { return openTemporary(out, target); }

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
    // A file made for the target takes its place as far as anyone can
    // tell: whoever could read the old file (and nobody else) reads the
    // new one. A file made elsewhere (a program staged and checked, given
    // the mode it runs with) keeps its own.
    if (temporaryTargetName(QFileInfo(temporary).fileName()) == QFileInfo(target).fileName() &&
        !keepAccess(temporary, target)) {
        QFile::remove(temporary);
        if (error) {
            *error = {kErrPermissionDenied,
                      QStringLiteral("アクセス権を元のファイルと同じにできないため、"
                                     "ファイル「%1」を置き換えられません。")
                          .arg(QFileInfo(target).fileName())};
        }
        return false;
    }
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

QString linkedFile(const QString& path, FileError* error) {
    // The chain is followed link by link, not in one call, so that a box
    // can name the link that leads nowhere. Forty is the system's own
    // limit of links in a path.
    constexpr int kMaxLinks = 40;
    QString current = QFileInfo(path).absoluteFilePath();
    struct stat st;
    for (int links = 0;; ++links) {
        if (::lstat(encoded(current).constData(), &st) != 0) {
            const int err = errno;
            // A name that is no link is the file meant, there or not.
            if (links == 0) return path;
            if (error && (err == ENOENT || err == ENOTDIR)) {
                *error = {kErrPathNotFound,
                          QStringLiteral("リンク先「%1」が見つからないため、"
                                         "ファイル「%2」を書き込めません。")
                              .arg(QDir::toNativeSeparators(current), QFileInfo(path).fileName())};
            } else {
                setError(error, err, path, Step::Write);
            }
            return QString();
        }
        if (!S_ISLNK(st.st_mode)) {
            if (S_ISREG(st.st_mode)) break;
            // A device, a pipe or a folder is no file to write a document
            // into: the rename would put a file in its place (a device
            // node gone), a write would feed it or wait for a reader.
            if (error) {
                const QString what =
                    QStringLiteral("「%1」はファイルではなく%2のため、")
                        .arg(QDir::toNativeSeparators(current), kindOf(st.st_mode));
                *error = {kErrFileAccess,
                          links == 0 ? what + QStringLiteral("書き込めません。")
                                     : QStringLiteral("リンク先") + what +
                                           QStringLiteral("ファイル「%1」を書き込めません。")
                                               .arg(QFileInfo(path).fileName())};
            }
            return QString();
        }
        if (links == kMaxLinks) {
            if (error) {
                *error = {
                    kErrFileAccess,
                    QStringLiteral("リンクが循環しているため、ファイル「%1」を書き込めません。")
                        .arg(QFileInfo(path).fileName())};
            }
            return QString();
        }
        QByteArray to(PATH_MAX, '\0');
        const ssize_t n = ::readlink(encoded(current).constData(), to.data(), to.size());
        if (n < 0 || n >= to.size()) {
            setError(error, n < 0 ? errno : ENAMETOOLONG, path, Step::Write);
            return QString();
        }
        to.truncate(n);
        const QString next = QFile::decodeName(to);
        // A relative link is read from the folder that holds it.
        current = QDir::isAbsolutePath(next)
                      ? next
                      : QFileInfo(current).absolutePath() + QLatin1Char('/') + next;
    }
    if (current == QFileInfo(path).absoluteFilePath()) return path;
    // The folders on the way may be links too: the name shown and written
    // is the file's own.
    const QString canonical = QFileInfo(current).canonicalFilePath();
    return canonical.isEmpty() ? current : canonical;
}

bool isWritable(const QString& path) {
    return ::access(QFile::encodeName(path).constData(), W_OK) == 0 &&
           (QFileInfo(path).permissions() & QFileDevice::WriteOwner);
}

namespace {
bool writeAtomically(const QString& target, const QByteArray& bytes, bool ownerOnly,
                     FileError* error) {
    const QString tmp = temporaryPathBeside(target);
    QFile out(tmp);
    errno = 0;
    bool ok = openTemporary(out, target, -1, ownerOnly);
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
}  // namespace

bool writeFileAtomically(const QString& target, const QByteArray& bytes, FileError* error) {
    return writeAtomically(target, bytes, false, error);
}

bool writePrivateFileAtomically(const QString& target, const QByteArray& bytes, QString* error) {
    return withText(error, [&](FileError* e) { return writeAtomically(target, bytes, true, e); });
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
    if (!openTemporary(out, target, in.handle())) {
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
