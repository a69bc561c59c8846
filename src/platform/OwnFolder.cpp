#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <map>
#include <mutex>

#include "platform/FileAccess.h"
#include "platform/FileOps.h"

namespace db {

using namespace rights;

namespace {

// What the program makes in a folder others may write (an office's, where
// every member may create, rename and remove any name) is made first in a
// folder of this user's own beside it, on the same disk: no one else may
// open, rename or replace what is in it, so the file is the very one it
// wrote until it is renamed under its name. The folder itself is reached
// through the descriptor it was opened as, never by its name again, so a
// member who renames it and puts a folder of hers under the name reaches
// nothing.
constexpr char kOwnPrefix[] = ".dorvane-own-";

struct Own {
    int fd = -1;      // the folder, held open (and locked: in use)
    int parent = -1;  // the folder it is in
    QByteArray name;  // its name there
    dev_t device = 0;
    ino_t number = 0;
    QString path;  // the path every file in it is reached by
};

std::mutex& guard() {
    static auto* m = new std::mutex;
    return *m;
}

// This process's own folders, by the folder they are in.
std::map<QString, Own>& owned() {
    // Never destroyed: the run's end removes what is in it (removeAllOwn).
    static auto* folders = new std::map<QString, Own>;
    return *folders;
}

// Whether a path through a descriptor ("/proc/self/fd/N/name") reaches the
// very folder open as N: the system shows its processes' descriptors so.
bool descriptorPaths() {
    static const bool shown = ::access("/proc/self/fd", X_OK) == 0;
    return shown;
}

QByteArray randomName() {
    const quint64 bits = QRandomGenerator::system()->generate64();
    return QByteArray(kOwnPrefix) +
           QByteArray::number(bits & 0xffffffffffffULL, 16).rightJustified(12, '0');
}

// Removes every name in the folder open as `fd` (files, and the empty
// folders makeFolder settles there before they take their names: nothing
// else is ever made there).
void emptyOut(int fd) {
    const int listed = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (listed < 0) return;
    DIR* dir = ::fdopendir(listed);
    if (!dir) {
        ::close(listed);
        return;
    }
    while (const dirent* e = ::readdir(dir)) {
        const QByteArray name(e->d_name);
        if (name == "." || name == "..") continue;
        if (::unlinkat(fd, name.constData(), 0) != 0 && errno == EISDIR)
            ::unlinkat(fd, name.constData(), AT_REMOVEDIR);
    }
    ::closedir(dir);
}

bool isEmpty(int fd) {
    const int listed = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (listed < 0) return false;
    DIR* dir = ::fdopendir(listed);
    if (!dir) {
        ::close(listed);
        return false;
    }
    ::rewinddir(dir);
    bool empty = true;
    while (const dirent* e = ::readdir(dir)) {
        const QByteArray name(e->d_name);
        if (name != "." && name != "..") {
            empty = false;
            break;
        }
    }
    ::closedir(dir);
    return empty;
}

// Removes the folder `own` where it is still under its name (a member may
// have renamed it and put one of hers there, which is not ours to remove),
// and lets it go.
void removeOwn(Own& own, bool evenWithFiles) {
    if (evenWithFiles) emptyOut(own.fd);
    struct stat there;
    if (::fstatat(own.parent, own.name.constData(), &there, AT_SYMLINK_NOFOLLOW) == 0 &&
        there.st_dev == own.device && there.st_ino == own.number)
        ::unlinkat(own.parent, own.name.constData(), AT_REMOVEDIR);
    ::close(own.fd);
    ::close(own.parent);
}

// Makes this process's own folder in the folder open as `parent`: -1 where
// it cannot (errno says why).
int makeOwn(int parent, Own* own) {
    struct stat folder;
    if (::fstat(parent, &folder) != 0) return -1;
    for (int tries = 0; tries < 16; ++tries) {
        const QByteArray name = randomName();
        if (::mkdirat(parent, name.constData(), 0700) != 0) {
            if (errno == EEXIST) continue;
            return -1;
        }
        const int fd =
            ::openat(parent, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        struct stat st;
        // Another member may have renamed it away at once and put one of
        // hers (or a link) under the name: that one is not used, and not
        // touched.
        if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) {
            if (fd >= 0) ::close(fd);
            continue;
        }
        // Its maker's alone whatever the umask or a default list gave it (a
        // mask of none leaves a list's named entries nothing); the group of
        // what is made in it is the one its folder gives.
        if (::fchmod(fd, (folder.st_mode & S_ISGID) | S_IRWXU) != 0 && errno != EPERM) {
            ::close(fd);
            return -1;
        }
        // In use for as long as it is held: a later start that finds it
        // left by a run that was killed removes it, never a live one's.
        ::flock(fd, LOCK_EX | LOCK_NB);
        own->fd = fd;
        own->name = name;
        own->device = st.st_dev;
        own->number = st.st_ino;
        return fd;
    }
    errno = EEXIST;
    return -1;
}

// Removes what is left of the process's own folders when it ends.
void removeAllOwn() {
    const std::lock_guard<std::mutex> lock(guard());
    for (auto& [folder, own] : owned()) removeOwn(own, true);
    owned().clear();
}

}  // namespace

QString ownFolderBeside(const QString& folder) {
    const QString key = QFileInfo(folder).absoluteFilePath();
    const std::lock_guard<std::mutex> lock(guard());
    static const bool atEnd = std::atexit(removeAllOwn) == 0;
    (void)atEnd;
    // A file made in an own folder is already out of everyone's reach.
    for (const auto& [in, own] : owned())
        if (own.path == key) return key;
    if (const auto it = owned().find(key); it != owned().end()) {
        // Still where it was made: a folder removed with everything in it
        // (or another made under the folder's name since) is not used.
        struct stat own;
        struct stat parent;
        struct stat named;
        if (::fstat(it->second.fd, &own) == 0 && own.st_nlink > 0 &&
            ::fstat(it->second.parent, &parent) == 0 &&
            ::stat(encoded(key).constData(), &named) == 0 && named.st_dev == parent.st_dev &&
            named.st_ino == parent.st_ino)
            return it->second.path;
        ::close(it->second.fd);
        ::close(it->second.parent);
        owned().erase(it);
    }
    const int parent = ::open(encoded(key).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0) return QString();
    Own own;
    own.parent = parent;
    if (makeOwn(parent, &own) < 0) {
        const int err = errno;
        ::close(parent);
        errno = err;
        return QString();
    }
    own.path = descriptorPaths() ? QString::fromLatin1(procPath(own.fd))
                                 : key + QLatin1Char('/') + QString::fromLatin1(own.name);
    const QString path = own.path;
    owned().emplace(key, std::move(own));
    return path;
}

QString folderHolding(const QString& folder) {
    const std::lock_guard<std::mutex> lock(guard());
    for (const auto& [in, own] : owned())
        if (own.path == folder) return in;
    return folder;
}

bool inOwnFolderOf(const QString& path, const QString& folder) {
    const QString key = QFileInfo(folder).absoluteFilePath();
    const std::lock_guard<std::mutex> lock(guard());
    const auto it = owned().find(key);
    return it != owned().end() && QFileInfo(path).absolutePath() == it->second.path;
}

namespace {

// The folders whose own folders stay for the run (keepOwnFoldersIn).
QStringList& keptFor() {
    static auto* folders = new QStringList;
    return *folders;
}

}  // namespace

void tidyOwnFolderOf(const QString& path) {
    const QString in = QFileInfo(path).absolutePath();
    const std::lock_guard<std::mutex> lock(guard());
    for (auto it = owned().begin(); it != owned().end(); ++it) {
        if (it->second.path != in) continue;
        if (!keptFor().contains(it->first) && isEmpty(it->second.fd)) {
            removeOwn(it->second, false);
            owned().erase(it);
        }
        return;
    }
}

void keepOwnFoldersIn(const QStringList& folders) {
    QStringList keys;
    for (const QString& folder : folders) keys << QFileInfo(folder).absoluteFilePath();
    const std::lock_guard<std::mutex> lock(guard());
    for (auto it = owned().begin(); it != owned().end();) {
        if (keptFor().contains(it->first) && !keys.contains(it->first) &&
            isEmpty(it->second.fd)) {
            removeOwn(it->second, false);
            it = owned().erase(it);
        } else {
            ++it;
        }
    }
    keptFor() = keys;
}

void rights::dropTemporary(const QString& path) {
    ::unlink(encoded(path).constData());
    tidyOwnFolderOf(path);
}

void removeOwnLeftovers(const QString& folder) {
    const int parent =
        ::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (parent < 0) return;
    const QStringList names =
        QDir(heldPath(folder))
            .entryList({QLatin1String(kOwnPrefix) + QLatin1Char('*')},
                       QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString& name : names) {
        const QByteArray n = encoded(name);
        Own own;
        own.parent = ::fcntl(parent, F_DUPFD_CLOEXEC, 0);
        own.name = n;
        own.fd = ::openat(parent, n.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        struct stat st;
        // Only this user's, and only one no run of hers holds: another's
        // holds bytes that are hers to see, and a live one's is in use.
        if (own.fd < 0 || ::fstat(own.fd, &st) != 0 || st.st_uid != ::geteuid() ||
            ::flock(own.fd, LOCK_EX | LOCK_NB) != 0) {
            if (own.fd >= 0) ::close(own.fd);
            if (own.parent >= 0) ::close(own.parent);
            continue;
        }
        own.device = st.st_dev;
        own.number = st.st_ino;
        removeOwn(own, true);
    }
    ::close(parent);
}

// --- folders held by their descriptor -------------------------------------

namespace {

struct Held {
    quint64 id = 0;
    int fd = -1;      // opened as a path only: it reads and writes nothing itself
    QString through;  // "/proc/self/fd/N"
    int steps = 0;    // holders for a step
    int runs = 0;     // holders for the run
};

std::mutex& heldGuard() {
    static auto* m = new std::mutex;
    return *m;
}

// The folders held, by their path.
std::map<QString, Held>& heldFolders() {
    static auto* folders = new std::map<QString, Held>;
    return *folders;
}

// How many are held: a run that holds none looks up nothing.
std::atomic<int> g_held{0};

// `path` as the folders held are named: absolute, with no "." or ".."
// and no doubled or closing "/" (as nearly every path the program makes
// already is, which is taken as it is).
QString keyOf(const QString& path) {
    const bool clean = path.startsWith(QLatin1Char('/')) && !path.contains(QLatin1String("//")) &&
                       !path.contains(QLatin1String("/./")) &&
                       !path.contains(QLatin1String("/../")) &&
                       !path.endsWith(QLatin1Char('/')) && !path.endsWith(QLatin1String("/.")) &&
                       !path.endsWith(QLatin1String("/.."));
    if (clean) return path;
    return QDir::cleanPath(QDir::isAbsolutePath(path) ? path
                                                      : QDir::current().absoluteFilePath(path));
}

bool removed(const Held& h) {
    struct stat st;
    return ::fstat(h.fd, &st) != 0 || st.st_nlink == 0;
}

void forget(std::map<QString, Held>::iterator it) {
    ::close(it->second.fd);
    heldFolders().erase(it);
    g_held.fetch_sub(1, std::memory_order_release);
}

// `key` (a clean absolute path) through the innermost held folder it is in;
// the guard is held. A folder held for the run that was removed since is
// let go here: what is under its path now is another.
QString throughHeld(const QString& key) {
    auto& folders = heldFolders();
    auto best = folders.end();
    for (auto it = folders.begin(); it != folders.end(); ++it) {
        const QString& folder = it->first;
        const bool within =
            key.startsWith(folder) &&
            (key.size() == folder.size() || key.at(folder.size()) == QLatin1Char('/'));
        if (within && (best == folders.end() || folder.size() > best->first.size())) best = it;
    }
    if (best == folders.end()) return key;
    if (best->second.steps == 0 && removed(best->second)) {
        forget(best);
        return throughHeld(key);
    }
    // The folder itself as "…/N/.": a look at it that follows no link (an
    // open with O_NOFOLLOW, lstat) finds the folder, not the descriptor's
    // own entry.
    QString through = best->second.through;
    if (key.size() == best->first.size()) return through.append(QLatin1String("/."));
    return through.append(QStringView(key).mid(best->first.size()));
}

// What a name that is no folder is, as a box calls it.
QString kindOfEntry(mode_t mode) {
    if (S_ISREG(mode)) return QStringLiteral("ファイル");
    if (S_ISLNK(mode)) return QStringLiteral("リンク");
    return kindOf(mode);
}

// Why `name` (reached as `path`) could not be held, the open having failed
// with `err`.
FileError notHeld(const QByteArray& path, const QString& name, int err, bool* missing) {
    struct stat st;
    if (err == ENOENT || ::lstat(path.constData(), &st) != 0) {
        *missing = err == ENOENT;
        if (*missing)
            return {kErrPathNotFound, QStringLiteral("フォルダ「%1」が見つかりません。").arg(name)};
        return {kErrFileAccess, writeFailureCause(err) +
                                    QStringLiteral("、フォルダ「%1」を開けません。").arg(name)};
    }
    if (S_ISDIR(st.st_mode)) {
        return {
            err == EACCES || err == EPERM ? kErrPermissionDenied : kErrFileAccess,
            writeFailureCause(err) + QStringLiteral("、フォルダ「%1」を開けません。").arg(name)};
    }
    QString kind = kindOfEntry(st.st_mode);
    if (S_ISLNK(st.st_mode)) {
        QByteArray to(PATH_MAX, '\0');
        const ssize_t n = ::readlink(path.constData(), to.data(), to.size());
        if (n > 0 && n < to.size())
            kind +=
                QStringLiteral("（リンク先「%1」）").arg(shownName(QFile::decodeName(to.left(n))));
    }
    return {kErrFileAccess,
            QStringLiteral("「%1」はフォルダではなく%2のため、開けません。").arg(name, kind)};
}

}  // namespace

HeldFolder::HeldFolder(const QString& folder, const QString& shown, Length length)
    : length_(length) {
    const QString key = keyOf(folder);
    const QString name = shownName(shown.isEmpty() ? QDir::toNativeSeparators(key) : shown);
    QByteArray path;
    int err = 0;
    {
        const std::lock_guard<std::mutex> lock(heldGuard());
        auto& folders = heldFolders();
        auto it = folders.find(key);
        if (it != folders.end() && removed(it->second)) {
            // Its holders let go of nothing when they end.
            forget(it);
            it = folders.end();
        }
        if (it != folders.end()) {
            (length == Length::Step ? it->second.steps : it->second.runs) += 1;
            key_ = key;
            id_ = it->second.id;
            return;
        }
        // A folder held that holds this one is where it is looked for.
        path = QFile::encodeName(throughHeld(key));
        // Never through a link, never waiting; opened as a path, it needs no
        // right to read the folder and writes nothing.
        const int fd = ::open(path.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0) {
            static quint64 ids = 0;
            Held h;
            h.id = ++ids;
            h.fd = fd;
            h.through = QString::fromLatin1(procPath(fd));
            (length == Length::Step ? h.steps : h.runs) = 1;
            folders.emplace(key, h);
            g_held.fetch_add(1, std::memory_order_release);
            key_ = key;
            id_ = h.id;
            return;
        }
        err = errno;
    }
    error_ = notHeld(path, name, err, &missing_);
}

HeldFolder::~HeldFolder() { release(); }

HeldFolder::HeldFolder(HeldFolder&& other) noexcept
    : key_(std::move(other.key_)),
      id_(std::exchange(other.id_, 0)),
      length_(other.length_),
      missing_(other.missing_),
      error_(std::move(other.error_)) {}

HeldFolder& HeldFolder::operator=(HeldFolder&& other) noexcept {
    if (this != &other) {
        release();
        key_ = std::move(other.key_);
        id_ = std::exchange(other.id_, 0);
        length_ = other.length_;
        missing_ = other.missing_;
        error_ = std::move(other.error_);
    }
    return *this;
}

void HeldFolder::release() {
    if (id_ == 0) return;
    const std::lock_guard<std::mutex> lock(heldGuard());
    auto it = heldFolders().find(key_);
    // One let go of (removed) or held anew since is not this holder's.
    if (it != heldFolders().end() && it->second.id == id_) {
        --(length_ == Length::Step ? it->second.steps : it->second.runs);
        if (it->second.steps + it->second.runs <= 0) forget(it);
    }
    id_ = 0;
    key_.clear();
}

QString heldPath(const QString& path) {
    if (g_held.load(std::memory_order_acquire) == 0 || !descriptorPaths()) return path;
    const QString key = keyOf(path);
    const std::lock_guard<std::mutex> lock(heldGuard());
    const QString through = throughHeld(key);
    return through == key ? path : through;
}

}  // namespace db
