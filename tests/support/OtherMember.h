#pragma once

// The staff of an office that shares one folder, for the tests that do a
// step as another member than the one the test runs as. No test makes a
// user or a group: the tests that name them (dorvane_use_office_members)
// find them, with their names and groups, in a user database of their own
// (tests/support/officemembers), as an office's computers would. Only an
// administrator can act as another user, so a test that needs them skips
// where it does not run as one.
#include <fcntl.h>
#include <grp.h>
#include <sys/inotify.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <algorithm>
#include <csignal>
#include <cstring>
#include <functional>
#include <memory>

namespace member {

// The owner of the office's files ("yamada"), two colleagues of the same
// group ("sato", "suzuki"), the group of the office, and someone of
// another group ("tanaka" of "outside").
inline constexpr uid_t kOwner = 60010;
inline constexpr uid_t kColleague = 60011;
inline constexpr uid_t kThird = 60012;
inline constexpr gid_t kOffice = 60020;
inline constexpr uid_t kOutsider = 60013;
inline constexpr gid_t kOutside = 60021;
// A member of the office whose account lives on her own computer: this
// computer's user database does not know her.
inline constexpr uid_t kUnknown = 60014;

// Whether this test finds the members in its user database: without it a
// member's groups cannot be told from her number.
inline bool known() { return ::getgrgid(kOffice) != nullptr; }

inline bool possible() { return ::geteuid() == 0; }
inline const char* whyNot() { return "acting as another member of the office takes root"; }

// In a child process: becomes `uid` with `gid` as its only group, or ends.
inline void become(uid_t uid, gid_t gid) {
    if (::setgroups(1, &gid) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0) ::_exit(126);
}

// Runs `work` in a child process as `uid` of the group `gid` and returns
// what it returns (0 to 125), or -1 when the child did not end normally.
inline int runAs(uid_t uid, gid_t gid, const std::function<int()>& work) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        become(uid, gid);
        ::_exit(work());
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// Makes `process` start as `uid` of the group `gid`.
inline void startAs(QProcess& process, uid_t uid, gid_t gid) {
    process.setChildProcessModifier([uid, gid] { become(uid, gid); });
}

// The README's steps for an office that shares `folder`: its files given
// to the office's group (and first to the office's owner, `toOwner`), read
// and written by the group and no one else, and every folder the group's,
// making new files the group's.
inline bool shareWithTheOffice(const QString& folder, bool toOwner) {
    const QString owner =
        toOwner ? QStringLiteral("chown -R %1 \"$0\" && ").arg(kOwner) : QString();
    const QString steps = owner + QStringLiteral(
                                      "chgrp -R %1 \"$0\" && chmod -R u+rw,g+rw,o-rwx \"$0\" && "
                                      "find \"$0\" -type d -exec chmod 2770 {} +")
                                      .arg(kOffice);
    return QProcess::execute(QStringLiteral("sh"), {QStringLiteral("-c"), steps, folder}) == 0;
}

// The folder of her own a run makes in a folder of the office (see
// db::ownFolderBeside), as its name begins. A run makes it to copy what it
// asks about before it asks: a writer that acts as the run carries out its
// answer passes over it.
inline constexpr char kOwnFolderPrefix[] = ".dorvane-own-";

// A member's writer that acts the moment a new name appears in a folder:
// started as `uid` of `gid`, she watches `folder` (inotify: no clock, no
// waiting in turns), and once a name is made or moved into it she does
// `work` and then writes one byte into the pipe whose end done() is. The
// process a test holds up at that moment (see holdAtANewName) reads it, so
// that the writer's work lands exactly between two of its steps. With
// `pastOwnFolders`, a run's own folder is not such a name.
class NameWatcher {
  public:
    NameWatcher(uid_t uid, gid_t gid, const QString& folder, const std::function<bool()>& work,
                bool pastOwnFolders = false) {
        int ready[2];
        if (::pipe(ready) != 0 || ::pipe(done_) != 0) return;
        const QByteArray watched = QFile::encodeName(folder);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            ::close(done_[0]);
            become(uid, gid);
            const int in = ::inotify_init1(IN_CLOEXEC);
            if (in < 0 || ::inotify_add_watch(in, watched.constData(), IN_CREATE | IN_MOVED_TO) < 0)
                ::_exit(2);
            if (::write(ready[1], "r", 1) != 1) ::_exit(3);
            alignas(struct inotify_event) char events[4096];
            for (bool seen = false; !seen;) {
                const ssize_t n = ::read(in, events, sizeof events);
                if (n <= 0) ::_exit(4);
                for (ssize_t at = 0; at < n;) {
                    const auto* e = reinterpret_cast<const struct inotify_event*>(events + at);
                    seen =
                        seen || !pastOwnFolders || e->len == 0 ||
                        std::strncmp(e->name, kOwnFolderPrefix, std::strlen(kOwnFolderPrefix)) != 0;
                    at += ssize_t(sizeof(struct inotify_event) + e->len);
                }
            }
            const bool worked = work();
            ::_exit(worked && ::write(done_[1], "w", 1) == 1 ? 0 : 5);
        }
        ::close(ready[1]);
        char c = 0;
        started_ = pid_ > 0 && ::read(ready[0], &c, 1) == 1;
        ::close(ready[0]);
        // Only the watcher writes into it: a reader sees its end should it die.
        ::close(done_[1]);
        done_[1] = -1;
    }
    ~NameWatcher() {
        if (pid_ > 0 && !reaped_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        for (const int fd : done_) {
            if (fd >= 0) ::close(fd);
        }
    }
    NameWatcher(const NameWatcher&) = delete;
    NameWatcher& operator=(const NameWatcher&) = delete;

    // Whether it watches: its watch was set before the constructor returned.
    bool started() const { return started_; }
    // The end to read its byte from, once its work is done.
    int done() const { return done_[0]; }
    // Whether it did its work: waits for it where it saw a new name, and
    // ends it where it never did.
    bool worked() {
        if (pid_ <= 0 || reaped_) return false;
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
        }
        reaped_ = true;
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

  private:
    pid_t pid_ = -1;
    int done_[2] = {-1, -1};
    bool started_ = false;
    bool reaped_ = false;
};

// A step hook that holds its process, once, at its first step after a name
// has appeared in `folder` that was not there when the hook was made, until
// a NameWatcher's byte can be read from `done`. With `pastOwnFolders`, a
// run's own folder is not such a name.
inline std::function<void()> holdAtANewName(const QString& folder, int done,
                                            bool pastOwnFolders = false) {
    const auto namesIn = [folder, pastOwnFolders] {
        QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
        if (pastOwnFolders) {
            names.removeIf([](const QString& name) {
                return name.startsWith(QLatin1String(kOwnFolderPrefix));
            });
        }
        return names;
    };
    const QStringList names = namesIn();
    auto held = std::make_shared<bool>(false);
    return [namesIn, done, names, held] {
        if (*held) return;
        if (namesIn() == names) return;
        *held = true;
        char c = 0;
        (void)!::read(done, &c, 1);
    };
}

// A member who holds `path` mapped shared (MAP_SHARED) in a process of hers
// and dirties every page of it at once: what she writes through the
// mapping later changes the file's bytes and none of its times (its pages
// are dirty already: the kernel writes them back when it will). Once a
// byte can be read from the pipe whose end ask() is, she writes `bytes` at
// `at` through the mapping (as many as the file holds from there), then
// one byte into the pipe whose end done() is.
class MappedWriter {
  public:
    MappedWriter(uid_t uid, gid_t gid, const QString& path, off_t at, const QByteArray& bytes) {
        int ready[2];
        if (::pipe(ready) != 0 || ::pipe(ask_) != 0 || ::pipe(done_) != 0) return;
        const QByteArray name = QFile::encodeName(path);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            ::close(ask_[1]);
            ::close(done_[0]);
            become(uid, gid);
            const int fd = ::open(name.constData(), O_RDWR | O_CLOEXEC);
            struct stat st;
            if (fd < 0 || ::fstat(fd, &st) != 0 || st.st_size <= at) ::_exit(2);
            void* mapped =
                ::mmap(nullptr, size_t(st.st_size), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
            if (mapped == MAP_FAILED) ::_exit(3);
            auto* pages = static_cast<volatile char*>(mapped);
            for (off_t i = 0; i < st.st_size; i += 4096) pages[i] = pages[i];
            if (::write(ready[1], "r", 1) != 1) ::_exit(4);
            char c = 0;
            if (::read(ask_[0], &c, 1) != 1) ::_exit(0);  // never asked
            const size_t n = size_t(std::min<off_t>(bytes.size(), st.st_size - at));
            for (size_t i = 0; i < n; ++i) pages[at + off_t(i)] = bytes[qsizetype(i)];
            ::_exit(::write(done_[1], "w", 1) == 1 ? 0 : 5);
        }
        ::close(ready[1]);
        char c = 0;
        started_ = pid_ > 0 && ::read(ready[0], &c, 1) == 1;
        ::close(ready[0]);
        ::close(ask_[0]);
        ::close(done_[1]);
        ask_[0] = done_[1] = -1;
    }
    ~MappedWriter() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        for (const int fd : {ask_[1], done_[0]}) {
            if (fd >= 0) ::close(fd);
        }
    }
    MappedWriter(const MappedWriter&) = delete;
    MappedWriter& operator=(const MappedWriter&) = delete;

    // Whether every page of the file is dirty in her mapping.
    bool started() const { return started_; }
    // The end a byte is written into to have her write.
    int ask() const { return ask_[1]; }
    // The end her byte is read from once she has written.
    int done() const { return done_[0]; }
    // Whether she has ended: written, or never to (a file she could not map).
    bool ended() {
        if (pid_ <= 0) return true;
        if (::waitpid(pid_, nullptr, WNOHANG) != pid_) return false;
        pid_ = -1;
        return true;
    }
    // Has her write, and waits until it is done.
    bool write() const {
        char c = 'w';
        return ::write(ask_[1], &c, 1) == 1 && ::read(done_[0], &c, 1) == 1;
    }

  private:
    pid_t pid_ = -1;
    int ask_[2] = {-1, -1};
    int done_[2] = {-1, -1};
    bool started_ = false;
};

// Who a file belongs to and what its list lets whom do, as getfacl shows
// it (owner, group, then every entry, the mask among them); "" when it
// cannot be read.
inline QString accessOf(const QString& path) {
    QProcess getfacl;
    getfacl.start(QStringLiteral("getfacl"),
                  {QStringLiteral("--absolute-names"), QStringLiteral("--no-effective"), path});
    if (!getfacl.waitForFinished(-1) || getfacl.exitCode() != 0) return QString();
    QStringList lines = QString::fromUtf8(getfacl.readAllStandardOutput()).split(QLatin1Char('\n'));
    lines.removeFirst();  // "# file: …", the one line that names the file
    return lines.join(QLatin1Char('\n')).trimmed();
}

}  // namespace member
