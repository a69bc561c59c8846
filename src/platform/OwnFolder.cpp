#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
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
    own.path = descriptorPaths() ? QStringLiteral("/proc/self/fd/%1").arg(own.fd)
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

void tidyOwnFolderOf(const QString& path) {
    const QString in = QFileInfo(path).absolutePath();
    const std::lock_guard<std::mutex> lock(guard());
    for (auto it = owned().begin(); it != owned().end(); ++it) {
        if (it->second.path != in) continue;
        if (isEmpty(it->second.fd)) {
            removeOwn(it->second, false);
            owned().erase(it);
        }
        return;
    }
}

void rights::dropTemporary(const QString& path) {
    QFile::remove(path);
    tidyOwnFolderOf(path);
}

void removeOwnLeftovers(const QString& folder) {
    const int parent =
        ::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (parent < 0) return;
    const QStringList names =
        QDir(folder).entryList({QLatin1String(kOwnPrefix) + QLatin1Char('*')},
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

}  // namespace db
