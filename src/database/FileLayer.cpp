#include "database/FileLayer.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <climits>
#include <cstring>
#include <map>
#include <mutex>
#include <new>
#include <string>

#include "database/Database.h"
#include "platform/FileOps.h"
#include "platform/Leftovers.h"

namespace db::layer {

namespace {

// The name as the system is to be given it: through the folder the run
// holds where `name` is in one (a folder a member may rename: heldPath),
// the name itself anywhere else.
std::string onDisk(const char* name) {
    return QFile::encodeName(heldPath(QFile::decodeName(name))).toStdString();
}

constexpr char kName[] = "dorvane";
constexpr char kJournalSuffix[] = "-journal";

// The database's own byte ranges, as every program that shares a data file
// locks them: past the first gigabyte, where no page is ever read.
constexpr off_t kPendingByte = 0x40000000;
constexpr off_t kReservedByte = kPendingByte + 1;
constexpr off_t kSharedFirst = kPendingByte + 2;
constexpr off_t kSharedSize = 510;

sqlite3_vfs* g_system = nullptr;  // the system's own layer: clock, randomness, sleep

// What the layer refused or found, for the sentence of the failure it
// leads to: kept per thread, since the database reaches its files on the
// thread that runs the statement.
enum class Found {
    Nothing,
    Missing,          // no file under the name
    NotAFile,         // what: "パイプ"
    JournalNotAFile,  // what: the kind of what is under the journal's name
    JournalRefused,   // what: why its writers may not write into the file ("…ため")
    JournalAppeared,  // one not judged: put there while the file was open, or
                      // beside a file whose opener judged another
    JournalInTheWay,  // a file under the journal's name as a new one is made
};
struct Note {
    Found found = Found::Nothing;
    std::string file;  // the data file it is about, as the database names it
    QString what;
};
thread_local Note t_note;

void note(const std::string& file, Found found, const QString& what = QString()) {
    t_note = {found, file, what};
}

// A file of the layer: the database's header, then ours.
struct File {
    sqlite3_file base;
    int fd = -1;
    int lock = SQLITE_LOCK_NONE;
    bool main = false;
    // Of a data file: the one the run holds under its name (hold).
    bool held = false;
    // A journal made new: its folder is flushed at its first sync, so that
    // its name survives a power cut.
    bool syncFolder = false;
    std::string name;
    // Of a data file: the journal this connection made or was handed, the
    // only one it ever removes from the journal's name.
    bool journalKnown = false;
    dev_t journalDevice = 0;
    ino_t journalNumber = 0;
};

File* fileOf(sqlite3_file* f) { return reinterpret_cast<File*>(f); }

// The data files open through the layer, by name: a journal is made with
// its data file's access and judged against that very file.
std::mutex& registryGuard() {
    static auto* m = new std::mutex;
    return *m;
}
std::multimap<std::string, File*>& registry() {
    static auto* files = new std::multimap<std::string, File*>;
    return *files;
}

// The files the run holds by name (hold), by their full names.
std::mutex& heldGuard() {
    static auto* m = new std::mutex;
    return *m;
}
struct Held {
    int fd = -1;
    // The journal its connections made last: the only one beside its name
    // that is its own.
    bool journalKnown = false;
    dev_t journalDevice = 0;
    ino_t journalNumber = 0;
};
std::map<std::string, Held>& heldFiles() {
    static auto* files = new std::map<std::string, Held>;
    return *files;
}

std::string heldKey(const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath()).toStdString();
}

// What one open of this thread was handed (Opening).
struct Handoff {
    int file = -1;
    int journal = -1;      // -1 where none was handed, or once it is written back
    bool judged = false;   // a journal was handed: no other is judged here
    File* main = nullptr;  // the data file it opened
};

thread_local Handoff* t_handoff = nullptr;

// The journal this thread's open was handed, for the data file `data`;
// -1 where none waits to be written back.
int handedJournal(const File* data) {
    return t_handoff && data && data == t_handoff->main ? t_handoff->journal : -1;
}

bool endsWith(const std::string& s, const char* suffix) {
    const std::size_t n = std::strlen(suffix);
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

std::string dataFileOfJournal(const std::string& journal) {
    return journal.substr(0, journal.size() - (sizeof kJournalSuffix - 1));
}

// Whether `journal` (beside a data file the run holds, of status `st`) is
// its own; true where the data file is not held. A file a member puts
// under the journal's name is no journal of a held file: never written
// back into it, nor waited for.
bool journalOfHeld(const std::string& journal, const struct stat& st) {
    const std::lock_guard<std::mutex> lock(heldGuard());
    if (heldFiles().empty()) return true;
    const auto it = heldFiles().find(heldKey(QString::fromStdString(dataFileOfJournal(journal))));
    return it == heldFiles().end() ||
           (it->second.journalKnown && it->second.journalDevice == st.st_dev &&
            it->second.journalNumber == st.st_ino);
}

// The data file open as `name` that a journal of it belongs to: the one
// this thread's open was handed, or the one holding the lock a commit
// (RESERVED) or a write back (EXCLUSIVE) takes. nullptr where none is open.
File* dataFileNamed(const std::string& name) {
    if (t_handoff && t_handoff->main && t_handoff->main->name == name) return t_handoff->main;
    const std::lock_guard<std::mutex> lock(registryGuard());
    const auto [from, to] = registry().equal_range(name);
    File* found = nullptr;
    for (auto it = from; it != to; ++it) {
        if (!found || it->second->lock > found->lock) found = it->second;
    }
    return found;
}

void remember(File* f) {
    const std::lock_guard<std::mutex> lock(registryGuard());
    registry().emplace(f->name, f);
}

void forget(File* f) {
    const std::lock_guard<std::mutex> lock(registryGuard());
    const auto [from, to] = registry().equal_range(f->name);
    for (auto it = from; it != to; ++it) {
        if (it->second == f) {
            registry().erase(it);
            return;
        }
    }
}

QString label(const std::string& path) {
    return QFileInfo(QString::fromStdString(path)).fileName();
}

// What is under a name that was not opened because it is a link (the open
// does not follow one), as a box calls it: what it leads to where that is
// no plain file, looked at without opening it.
QString linkKind(const char* name) {
    struct stat st;
    if (::stat(onDisk(name).c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return kindOf(st.st_mode) + QStringLiteral("へのリンク");
    return QStringLiteral("シンボリックリンク");
}

// Opens `name` without following a link and without waiting, and keeps
// the descriptor only where it is a plain file; `kind` then says what it
// is instead ("" where nothing could be opened: errno says why).
int openPlain(const char* name, int flags, mode_t mode, QString* kind) {
    int fd;
    do {
        fd = ::open(onDisk(name).c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY,
                    mode);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        if (errno == ELOOP) *kind = linkKind(name);
        if (errno == EISDIR) *kind = kindOf(S_IFDIR);
        return -1;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        errno = err;
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        *kind = kindOf(st.st_mode);
        ::close(fd);
        return -1;
    }
    // Only the open was not to wait; reads and writes of a file never do.
    ::fcntl(fd, F_SETFL, 0);
    return fd;
}

// A new description of the plain file open as `fd`: its own locks, the
// same file whatever is under any name. Read-write where `write` and the
// file lets this user (`readOnly` says where it did not).
int reopen(int fd, bool write, bool* readOnly) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    int again = write ? ::open(self.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY) : -1;
    *readOnly = again < 0;
    if (again < 0) again = ::open(self.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    return again;
}

bool plainFile(int fd, struct stat* st) { return ::fstat(fd, st) == 0 && S_ISREG(st->st_mode); }

// Whether the name of the data file `p` shows the very file open.
bool nameShows(const File* p) {
    struct stat open;
    struct stat named;
    return ::fstat(p->fd, &open) == 0 && ::lstat(onDisk(p->name.c_str()).c_str(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

// --- the file's methods ------------------------------------------------------

int setLock(int fd, short type, off_t start, off_t length) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = start;
    fl.l_len = length;
    fl.l_pid = 0;
    return ::fcntl(fd, F_OFD_SETLK, &fl) == 0 ? 0 : errno;
}

int busyOr(int err, int failure) { return err == EAGAIN || err == EACCES ? SQLITE_BUSY : failure; }

int xClose(sqlite3_file* f) {
    File* p = fileOf(f);
    if (p->main) forget(p);
    if (p->fd >= 0) ::close(p->fd);
    p->~File();
    return SQLITE_OK;
}

int xRead(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
    char* into = static_cast<char*>(buffer);
    int got = 0;
    while (got < amount) {
        const ssize_t r = ::pread(fileOf(f)->fd, into + got, size_t(amount - got), offset + got);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return SQLITE_IOERR_READ;
        if (r == 0) break;
        got += int(r);
    }
    if (got == amount) return SQLITE_OK;
    // The database takes the rest as zeros, as past a file's end.
    std::memset(into + got, 0, size_t(amount - got));
    return SQLITE_IOERR_SHORT_READ;
}

int xWrite(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
    const char* from = static_cast<const char*>(buffer);
    int put = 0;
    while (put < amount) {
        const ssize_t r = ::pwrite(fileOf(f)->fd, from + put, size_t(amount - put), offset + put);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0 && (errno == ENOSPC || errno == EDQUOT)) return SQLITE_FULL;
        if (r <= 0) return SQLITE_IOERR_WRITE;
        put += int(r);
    }
    return SQLITE_OK;
}

int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    return ::ftruncate(fileOf(f)->fd, size) == 0 ? SQLITE_OK : SQLITE_IOERR_TRUNCATE;
}

int xSync(sqlite3_file* f, int) {
    File* p = fileOf(f);
    if (::fdatasync(p->fd) != 0) return SQLITE_IOERR_FSYNC;
    if (p->syncFolder) {
        syncToDisk(QFileInfo(QString::fromStdString(p->name)).absolutePath());
        p->syncFolder = false;
    }
    return SQLITE_OK;
}

int xFileSize(sqlite3_file* f, sqlite3_int64* size) {
    struct stat st;
    if (::fstat(fileOf(f)->fd, &st) != 0) return SQLITE_IOERR_FSTAT;
    *size = st.st_size;
    return SQLITE_OK;
}

// The database's locking, on this descriptor alone: SHARED reads the file
// (a read lock on its range, taken past a read lock of the PENDING byte,
// which a writer about to write holds, so that new readers wait for it);
// RESERVED is one writer's claim (the RESERVED byte); EXCLUSIVE waits for
// the readers to go (PENDING held) and takes the whole range.
int xLock(sqlite3_file* f, int level) {
    File* p = fileOf(f);
    if (p->lock >= level) return SQLITE_OK;
    if (level == SQLITE_LOCK_SHARED) {
        if (const int e = setLock(p->fd, F_RDLCK, kPendingByte, 1))
            return busyOr(e, SQLITE_IOERR_LOCK);
        const int e = setLock(p->fd, F_RDLCK, kSharedFirst, kSharedSize);
        setLock(p->fd, F_UNLCK, kPendingByte, 1);
        if (e) return busyOr(e, SQLITE_IOERR_LOCK);
        p->lock = SQLITE_LOCK_SHARED;
        return SQLITE_OK;
    }
    if (level == SQLITE_LOCK_RESERVED) {
        if (const int e = setLock(p->fd, F_WRLCK, kReservedByte, 1))
            return busyOr(e, SQLITE_IOERR_LOCK);
        p->lock = SQLITE_LOCK_RESERVED;
        return SQLITE_OK;
    }
    if (p->lock < SQLITE_LOCK_PENDING) {
        if (const int e = setLock(p->fd, F_WRLCK, kPendingByte, 1))
            return busyOr(e, SQLITE_IOERR_LOCK);
        p->lock = SQLITE_LOCK_PENDING;
    }
    if (const int e = setLock(p->fd, F_WRLCK, kSharedFirst, kSharedSize))
        return busyOr(e, SQLITE_IOERR_LOCK);
    p->lock = SQLITE_LOCK_EXCLUSIVE;
    return SQLITE_OK;
}

int xUnlock(sqlite3_file* f, int level) {
    File* p = fileOf(f);
    if (p->lock <= level) return SQLITE_OK;
    if (level == SQLITE_LOCK_SHARED) {
        if (p->lock == SQLITE_LOCK_EXCLUSIVE &&
            setLock(p->fd, F_RDLCK, kSharedFirst, kSharedSize) != 0)
            return SQLITE_IOERR_RDLOCK;
        if (setLock(p->fd, F_UNLCK, kPendingByte, 2) != 0) return SQLITE_IOERR_UNLOCK;
        p->lock = SQLITE_LOCK_SHARED;
        return SQLITE_OK;
    }
    if (setLock(p->fd, F_UNLCK, 0, 0) != 0) return SQLITE_IOERR_UNLOCK;
    p->lock = SQLITE_LOCK_NONE;
    return SQLITE_OK;
}

int xCheckReservedLock(sqlite3_file* f, int* reserved) {
    File* p = fileOf(f);
    if (p->lock >= SQLITE_LOCK_RESERVED) {
        *reserved = 1;
        return SQLITE_OK;
    }
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = kReservedByte;
    fl.l_len = 1;
    if (::fcntl(p->fd, F_OFD_GETLK, &fl) != 0) return SQLITE_IOERR_CHECKRESERVEDLOCK;
    *reserved = fl.l_type != F_UNLCK;
    return SQLITE_OK;
}

int xFileControl(sqlite3_file* f, int op, void* arg) {
    File* p = fileOf(f);
    switch (op) {
        case SQLITE_FCNTL_LOCKSTATE:
            *static_cast<int*>(arg) = p->lock;
            return SQLITE_OK;
        case SQLITE_FCNTL_VFSNAME:
            *static_cast<char**>(arg) = sqlite3_mprintf("%s", kName);
            return SQLITE_OK;
        case SQLITE_FCNTL_POWERSAFE_OVERWRITE:
            if (*static_cast<int*>(arg) < 0) *static_cast<int*>(arg) = 1;
            return SQLITE_OK;
        case SQLITE_FCNTL_SIZE_HINT:
        case SQLITE_FCNTL_CHUNK_SIZE:
            return SQLITE_OK;
        case SQLITE_FCNTL_HAS_MOVED:
            // Another file under its name (or none): the database then
            // writes no journal there, where it would be another file's
            // (and written back into it after a kill), and the write is
            // refused. A file the run holds is still read, and saved from.
            *static_cast<int*>(arg) = !nameShows(p);
            return SQLITE_OK;
        default:
            return SQLITE_NOTFOUND;
    }
}

int xSectorSize(sqlite3_file*) { return 4096; }
int xDeviceCharacteristics(sqlite3_file*) { return SQLITE_IOCAP_POWERSAFE_OVERWRITE; }

// Rollback journals only: no shared memory (WAL), no mapping.
const sqlite3_io_methods kMethods = {1,
                                     xClose,
                                     xRead,
                                     xWrite,
                                     xTruncate,
                                     xSync,
                                     xFileSize,
                                     xLock,
                                     xUnlock,
                                     xCheckReservedLock,
                                     xFileControl,
                                     xSectorSize,
                                     xDeviceCharacteristics,
                                     nullptr,
                                     nullptr,
                                     nullptr,
                                     nullptr,
                                     nullptr,
                                     nullptr};

// --- opening ----------------------------------------------------------------

int opened(File* p, int fd, int flags, bool readOnly, int* outFlags) {
    p->fd = fd;
    p->base.pMethods = &kMethods;
    if (outFlags) {
        *outFlags = readOnly ? (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) |
                                   SQLITE_OPEN_READONLY
                             : flags;
    }
    return SQLITE_OK;
}

// The data file: the descriptor this thread's open was handed, the one
// the run holds under its name, or the name opened as openPlain says.
int openDataFile(File* p, const char* name, int flags, int* outFlags) {
    const bool write = flags & SQLITE_OPEN_READWRITE;
    bool readOnly = !write;
    int fd = -1;
    const bool handed = t_handoff && t_handoff->file >= 0 && !t_handoff->main;
    // Opened again while the run still holds it (hold may let it go on
    // another thread meanwhile).
    std::unique_lock<std::mutex> holding(heldGuard());
    const auto held = handed || heldFiles().empty()
                          ? heldFiles().end()
                          : heldFiles().find(heldKey(QString::fromUtf8(name)));
    if (held == heldFiles().end()) holding.unlock();
    if (handed || held != heldFiles().end()) {
        const int from = handed ? t_handoff->file : held->second.fd;
        struct stat st {};
        if (!plainFile(from, &st)) {
            note(p->name, Found::NotAFile, kindOf(st.st_mode));
            return SQLITE_CANTOPEN;
        }
        fd = reopen(from, write, &readOnly);
        if (fd < 0) return SQLITE_CANTOPEN;
        p->held = !handed;
    } else {
        QString kind;
        const int create = flags & SQLITE_OPEN_CREATE ? O_CREAT : 0;
        fd = openPlain(name, (write ? O_RDWR : O_RDONLY) | create, 0644, &kind);
        // Where this user may only read it, read: its first write says so.
        if (fd < 0 && write && kind.isEmpty() &&
            (errno == EACCES || errno == EROFS || errno == EPERM)) {
            fd = openPlain(name, O_RDONLY, 0, &kind);
            readOnly = true;
        }
        if (fd < 0) {
            if (!kind.isEmpty()) {
                note(p->name, Found::NotAFile, kind);
            } else if (errno == ENOENT) {
                note(p->name, Found::Missing);
            }
            return SQLITE_CANTOPEN;
        }
    }
    p->main = true;
    if (t_handoff && !t_handoff->main) t_handoff->main = p;
    remember(p);
    return opened(p, fd, flags, readOnly, outFlags);
}

// A new journal of the data file `data` (nullptr where it is not open
// here): a file made new under the journal's name, never one found there
// (a member's file would get the pages of a file she may not read), with
// the data file's permissions, and where an administrator makes it, its
// owner and group, as the database's own layer makes one.
int makeJournal(File* p, File* data, int flags, int* outFlags) {
    struct stat of {};
    const bool known = data && ::fstat(data->fd, &of) == 0;
    const mode_t mode = known ? (of.st_mode & 0777) : 0644;
    QString kind;
    const int fd = openPlain(p->name.c_str(), O_RDWR | O_CREAT | O_EXCL, mode, &kind);
    if (fd < 0) {
        if (errno == EEXIST || !kind.isEmpty()) {
            struct stat there;
            note(dataFileOfJournal(p->name), Found::JournalInTheWay,
                 ::lstat(onDisk(p->name.c_str()).c_str(), &there) == 0 && !S_ISREG(there.st_mode)
                     ? (S_ISLNK(there.st_mode) ? linkKind(p->name.c_str()) : kindOf(there.st_mode))
                     : QString());
        }
        return SQLITE_CANTOPEN;
    }
    struct stat st;
    const bool stated = ::fstat(fd, &st) == 0;
    if (stated) {
        if ((st.st_mode & 0777) != mode) ::fchmod(fd, mode);
        if (known && ::geteuid() == 0 && (st.st_uid != of.st_uid || st.st_gid != of.st_gid))
            (void)!::fchown(fd, of.st_uid, of.st_gid);
    }
    p->syncFolder = true;
    // (A journal whose status cannot be had is known as no one's.)
    if (data && stated) {
        data->journalKnown = true;
        data->journalDevice = st.st_dev;
        data->journalNumber = st.st_ino;
    }
    if (data && data->held && stated) {
        const std::lock_guard<std::mutex> lock(heldGuard());
        const auto it = heldFiles().find(heldKey(QString::fromStdString(data->name)));
        if (it != heldFiles().end()) {
            it->second.journalKnown = true;
            it->second.journalDevice = st.st_dev;
            it->second.journalNumber = st.st_ino;
        }
    }
    return opened(p, fd, flags, false, outFlags);
}

// A journal found beside the data file `data`: looked at (read-only) to
// see whether it holds pages to write back, or opened to write them back.
// Written back only from a descriptor judged, and only as the file is
// opened: the one this thread's open was handed (once), or where none was,
// the one under the journal's name where everyone who could have written
// it may write that very data file. One that appears beside a file open
// here, or beside one whose opener judged another, is never written back.
int openFoundJournal(File* p, File* data, int flags, int* outFlags) {
    const bool writeBack = flags & SQLITE_OPEN_READWRITE;
    const std::string file = dataFileOfJournal(p->name);
    const int handed = handedJournal(data);
    int fd = -1;
    if (handed >= 0) {
        fd = ::fcntl(handed, F_DUPFD_CLOEXEC, 0);
    } else {
        QString kind;
        fd = openPlain(p->name.c_str(), O_RDONLY, 0, &kind);
        if (fd < 0) {
            if (!kind.isEmpty()) note(file, Found::JournalNotAFile, kind);
            return SQLITE_CANTOPEN;
        }
        if (writeBack) {
            const bool opening = t_handoff && data && data == t_handoff->main;
            const QString why = !opening || t_handoff->judged
                                    ? QString()
                                    : leftoverRefusal(fd, QString::fromStdString(p->name), data->fd,
                                                      QString::fromStdString(file));
            if (!opening || t_handoff->judged || !why.isEmpty()) {
                note(file, why.isEmpty() ? Found::JournalAppeared : Found::JournalRefused, why);
                ::close(fd);
                return SQLITE_CANTOPEN;
            }
        }
    }
    struct stat st {};
    if (fd < 0 || !plainFile(fd, &st)) {
        if (fd >= 0) {
            note(file, Found::JournalNotAFile, kindOf(st.st_mode));
            ::close(fd);
        }
        return SQLITE_CANTOPEN;
    }
    if (!writeBack) return opened(p, fd, flags, true, outFlags);
    bool readOnly = false;
    const int again = reopen(fd, true, &readOnly);
    ::close(fd);
    if (again < 0) return SQLITE_CANTOPEN;
    // Written back once: what is under its name afterwards is another.
    if (handed >= 0) t_handoff->journal = -1;
    data->journalKnown = true;
    data->journalDevice = st.st_dev;
    data->journalNumber = st.st_ino;
    return opened(p, again, flags, readOnly, outFlags);
}

// A temporary file of the database: in memory, never in a folder.
int openTemporary(File* p, int flags, int* outFlags) {
    const int fd = ::memfd_create("dorvane-temporary", MFD_CLOEXEC);
    if (fd < 0) return SQLITE_CANTOPEN;
    return opened(p, fd, flags, false, outFlags);
}

int openAny(File* p, const char* name, int flags, int* outFlags) {
    if (!name || (flags & SQLITE_OPEN_DELETEONCLOSE)) return openTemporary(p, flags, outFlags);
    p->name = name;
    if (flags & SQLITE_OPEN_MAIN_DB) return openDataFile(p, name, flags, outFlags);
    if ((flags & SQLITE_OPEN_MAIN_JOURNAL) && endsWith(p->name, kJournalSuffix)) {
        File* data = dataFileNamed(dataFileOfJournal(p->name));
        return flags & SQLITE_OPEN_CREATE ? makeJournal(p, data, flags, outFlags)
                                          : openFoundJournal(p, data, flags, outFlags);
    }
    // A shared-memory index, or a journal of several files: never ours.
    return SQLITE_CANTOPEN;
}

int xOpen(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    File* p = new (f) File;
    p->base.pMethods = nullptr;
    const int rc = openAny(p, name, flags, outFlags);
    // A file not opened is never closed by the database.
    if (rc != SQLITE_OK) {
        p->~File();
        f->pMethods = nullptr;
    }
    return rc;
}

// Removes a journal the database is done with: only the very journal its
// data file's connection made or wrote back, never another file a member
// put under its name since.
int xDelete(sqlite3_vfs*, const char* name, int syncFolder) {
    const std::string journal = name;
    if (!endsWith(journal, kJournalSuffix)) return SQLITE_OK;
    struct stat there;
    const std::string named = onDisk(name);
    if (::lstat(named.c_str(), &there) != 0) return SQLITE_OK;
    bool ours = false;
    const auto isIt = [&there](bool known, dev_t device, ino_t number) {
        return known && device == there.st_dev && number == there.st_ino;
    };
    {
        const std::lock_guard<std::mutex> lock(registryGuard());
        const auto [from, to] = registry().equal_range(dataFileOfJournal(journal));
        for (auto it = from; it != to; ++it) {
            const File* data = it->second;
            ours = ours || isIt(data->journalKnown, data->journalDevice, data->journalNumber);
        }
    }
    if (!ours) return SQLITE_OK;
    if (::unlink(named.c_str()) != 0 && errno != ENOENT) return SQLITE_IOERR_DELETE;
    // Gone: a file made later under its name may be given its number, and
    // is no journal of ours.
    {
        const std::lock_guard<std::mutex> lock(registryGuard());
        const auto [from, to] = registry().equal_range(dataFileOfJournal(journal));
        for (auto it = from; it != to; ++it) {
            File* data = it->second;
            if (isIt(data->journalKnown, data->journalDevice, data->journalNumber))
                data->journalKnown = false;
        }
    }
    {
        const std::lock_guard<std::mutex> lock(heldGuard());
        const auto it =
            heldFiles().find(heldKey(QString::fromStdString(dataFileOfJournal(journal))));
        if (it != heldFiles().end() &&
            isIt(it->second.journalKnown, it->second.journalDevice, it->second.journalNumber))
            it->second.journalKnown = false;
    }
    if (syncFolder) syncToDisk(QFileInfo(QString::fromStdString(journal)).absolutePath());
    return SQLITE_OK;
}

int xAccess(sqlite3_vfs*, const char* name, int flags, int* result) {
    const std::string path = name;
    if (flags != SQLITE_ACCESS_EXISTS) {
        *result = ::access(onDisk(name).c_str(),
                           flags == SQLITE_ACCESS_READWRITE ? R_OK | W_OK : R_OK) == 0;
        return SQLITE_OK;
    }
    // A shared-memory index is never used: one a member puts beside a data
    // file is never read as if it held the file's pages.
    if (endsWith(path, "-wal") || endsWith(path, "-shm")) {
        *result = 0;
        return SQLITE_OK;
    }
    // The journal this thread's open was handed is there, whatever is
    // under its name now.
    if (t_handoff && t_handoff->journal >= 0 && t_handoff->main &&
        path == t_handoff->main->name + kJournalSuffix) {
        *result = 1;
        return SQLITE_OK;
    }
    struct stat st;
    *result = ::lstat(onDisk(name).c_str(), &st) == 0 &&
              (!endsWith(path, kJournalSuffix) || journalOfHeld(path, st));
    return SQLITE_OK;
}

// The full name of `name` as the database keeps it: a link in it is not
// resolved (the journal's name is the data file's as named).
std::string fullName(const char* name) {
    if (name[0] == '/') return name;
    char here[PATH_MAX];
    if (!::getcwd(here, sizeof here)) return name;
    return std::string(here) + '/' + name;
}

int xFullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    const std::string full = fullName(name);
    if (int(full.size()) >= size) return SQLITE_CANTOPEN_FULLPATH;
    std::memcpy(out, full.c_str(), full.size() + 1);
    return SQLITE_OK;
}

void* xDlOpen(sqlite3_vfs*, const char* name) { return g_system->xDlOpen(g_system, name); }
void xDlError(sqlite3_vfs*, int size, char* out) { g_system->xDlError(g_system, size, out); }
void (*xDlSym(sqlite3_vfs*, void* library, const char* symbol))(void) {
    return g_system->xDlSym(g_system, library, symbol);
}
void xDlClose(sqlite3_vfs*, void* library) { g_system->xDlClose(g_system, library); }
int xRandomness(sqlite3_vfs*, int size, char* out) {
    return g_system->xRandomness(g_system, size, out);
}
int xSleep(sqlite3_vfs*, int microseconds) { return g_system->xSleep(g_system, microseconds); }
int xCurrentTime(sqlite3_vfs*, double* now) { return g_system->xCurrentTime(g_system, now); }
int xGetLastError(sqlite3_vfs*, int size, char* out) {
    return g_system->xGetLastError(g_system, size, out);
}
int xCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* now) {
    return g_system->xCurrentTimeInt64(g_system, now);
}

sqlite3_vfs g_layer = {2,
                       int(sizeof(File)),
                       PATH_MAX,
                       nullptr,
                       kName,
                       nullptr,
                       xOpen,
                       xDelete,
                       xAccess,
                       xFullPathname,
                       xDlOpen,
                       xDlError,
                       xDlSym,
                       xDlClose,
                       xRandomness,
                       xSleep,
                       xCurrentTime,
                       xGetLastError,
                       xCurrentTimeInt64,
                       nullptr,
                       nullptr,
                       nullptr};

QString journalLabel(const std::string& file) { return label(file + kJournalSuffix); }

QString missingText(const QString& data) {
    return QStringLiteral("データファイル「%1」が見つかりません。").arg(data);
}

QString notAFileText(const QString& data, const QString& kind) {
    return QStringLiteral("データファイル「%1」はファイルではなく%2のため、開けません。")
        .arg(data, kind);
}

// The sentence of what the note says about the data file `file`, or "".
QString sentence(const std::string& file, int code, bool create) {
    const QString data = shownName(label(file));
    const QString journal = shownName(journalLabel(file));
    if (code == SQLITE_READONLY_ROLLBACK) {
        return QStringLiteral(
                   "データファイル「%1」のそばに書き込みが途中で終わったときの控え「%2」がある"
                   "ため、読み取りだけでは「%1」を開けません。")
            .arg(data, journal);
    }
    if (code == SQLITE_READONLY_DBMOVED) {
        // What is under its name instead, as it was found: left there.
        if (const QString there = whatIsAt(QString::fromStdString(file)); !there.isEmpty()) {
            return QStringLiteral(
                       "データファイル「%1」は、開いている間にその名前に%2が置かれたため、"
                       "書き込めません（置かれたものは、そのままにしてあります）。")
                .arg(data, shownName(there));
        }
        return QStringLiteral(
                   "データファイル「%1」は、開いている間にほかの名前に変えられたか、ほかの"
                   "ファイルに置き換えられたため、書き込めません。")
            .arg(data);
    }
    if (t_note.file != file) return QString();
    switch (t_note.found) {
        case Found::Nothing:
            return QString();
        case Found::Missing:
            return create ? QString() : missingText(data);
        case Found::NotAFile:
            return notAFileText(data, t_note.what);
        case Found::JournalNotAFile:
            return QStringLiteral(
                       "データファイル「%1」のそばの「%2」がファイルではなく%3のため、「%1」を"
                       "開けません。")
                .arg(data, journal, t_note.what);
        case Found::JournalRefused:
            return QStringLiteral(
                       "データファイル「%1」のそばに書き込みが途中で終わったときの控え「%2」が"
                       "ありますが、%3、「%1」に書き戻せません。それまでは「%1」を開けません。")
                .arg(data, journal, t_note.what);
        case Found::JournalAppeared:
            return QStringLiteral(
                       "データファイル「%1」のそばに、確かめた後で書き込みが途中で終わったときの"
                       "控え「%2」が置かれたため、「%1」を読み書きできません。この控えは「%1」に"
                       "書き戻していません。")
                .arg(data, journal);
        case Found::JournalInTheWay:
            if (t_note.what.isEmpty()) {
                return QStringLiteral(
                           "データファイル「%1」のそばに「%2」があるため、「%1」に書き込めません。")
                    .arg(data, journal);
            }
            return QStringLiteral(
                       "データファイル「%1」のそばの「%2」がファイルではなく%3のため、「%1」に"
                       "書き込めません。")
                .arg(data, journal, t_note.what);
    }
    return QString();
}

}  // namespace

void install() {
    static std::once_flag once;
    std::call_once(once, [] {
        g_system = sqlite3_vfs_find("unix");
        if (!g_system) g_system = sqlite3_vfs_find(nullptr);
        sqlite3_vfs_register(&g_layer, 1);
    });
}

Opening::Opening(int file, int journal) : outer_(t_handoff) {
    install();
    t_note = {};
    t_handoff = new Handoff{file, journal, journal >= 0, nullptr};
}

Opening::~Opening() {
    delete t_handoff;
    t_handoff = static_cast<Handoff*>(outer_);
}

QString Opening::refusal(const QString& path, int code, bool create) const {
    return sentence(fullName(path.toUtf8().constData()), code, create);
}

QString refusal(const QString& path, int code) {
    const QString text = sentence(fullName(path.toUtf8().constData()), code, false);
    t_note = {};
    return text;
}

void hold(const QString& path, int fd) {
    const std::lock_guard<std::mutex> lock(heldGuard());
    const std::string key = heldKey(path);
    const auto it = heldFiles().find(key);
    if (it != heldFiles().end()) {
        ::close(it->second.fd);
        heldFiles().erase(it);
    }
    if (fd >= 0) heldFiles().emplace(key, Held{fd});
}

int heldFile(const QString& path) {
    const std::lock_guard<std::mutex> lock(heldGuard());
    if (heldFiles().empty()) return -1;
    const auto it = heldFiles().find(heldKey(path));
    return it == heldFiles().end() ? -1 : ::fcntl(it->second.fd, F_DUPFD_CLOEXEC, 0);
}

QString heldNameText(const QString& path, const QString& label) {
    const int held = heldFile(path);
    if (held < 0) return QString();
    QString found;
    const bool shows = showsOpenFile(path, held, &found);
    ::close(held);
    if (shows) return QString();
    return found.isEmpty()
               ? QStringLiteral("%1は、ほかの名前に変えられたか、削除されています。").arg(label)
               : QStringLiteral(
                     "%1の名前には、今、%2が置かれています（「ドルヴァン」が置いたもの"
                     "ではありません。そのままにしてあります）。")
                     .arg(label, shownName(found));
}

}  // namespace db::layer

namespace db {

QString notADataFile(const QString& path, int fd, int error) {
    const QString data = shownName(QFileInfo(path).fileName());
    if (fd >= 0) {
        struct stat st;
        return ::fstat(fd, &st) == 0 && !S_ISREG(st.st_mode)
                   ? layer::notAFileText(data, kindOf(st.st_mode))
                   : QString();
    }
    if (error == ENOENT) return layer::missingText(data);
    if (error == ELOOP)
        return layer::notAFileText(data, layer::linkKind(QFile::encodeName(path).constData()));
    return QString();
}

}  // namespace db
