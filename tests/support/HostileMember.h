#pragma once

// A member of the office who means harm: she watches the office's folders
// (inotify: a name made, moved in or opened there) and puts in the place of
// a name the program uses her own file, a pipe, a link to a client she may
// not read, or a folder; or, with a file mapped shared and every page
// dirtied before the start, she writes her bytes through the mapping while
// a box is up (the kernel writes them back later: no time of the file
// moves). She is another process, of her own user and group; the program
// she harms is held at its next step (a file step, a step of its lock, a
// box) after the name she waits for, until she has acted, so that a row is
// the same at every run whatever the machine's load.
//
// Both sides read the same events, each from its own inotify descriptor,
// and name them alike (eventKey): the program, in the process the test
// starts, through a Hold; she, in a Member the test forks.
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "OtherMember.h"

namespace hostile {

// What she puts in a name's place.
enum class Kind { Own, Pipe, Link, Folder, Mapping };

inline const char* kindName(Kind kind) {
    switch (kind) {
        case Kind::Own:
            return "her own file";
        case Kind::Pipe:
            return "a pipe";
        case Kind::Link:
            return "a link to a private client";
        case Kind::Folder:
            return "a folder";
        case Kind::Mapping:
            return "a write through a shared mapping";
    }
    return "";
}

// A name as every run names it: what is new at each run (a temporary's
// random part, the time in a kept file's name) is "*".
inline QString shapeOf(QString name) {
    static const QRegularExpression random(QStringLiteral("[0-9a-f]{12,}|\\d{8}-\\d{6}(-\\d+)?"));
    return name.replace(random, QStringLiteral("*"));
}

// The name an event is about: "data/000002.dat" of "opened data/000002.dat#2",
// "data" of "opened data/#1".
inline QString nameOf(QString key) {
    if (key.contains(QLatin1Char('#'))) key = key.section(QLatin1Char('#'), 0, -2);
    key = key.section(QLatin1Char(' '), key.startsWith(QLatin1String("moved in ")) ? 2 : 1);
    if (key.endsWith(QLatin1Char('/'))) key.chop(1);
    return key;
}

// The events of the folders `folders` (paths under `base`, "" for `base`
// itself) read from one inotify descriptor: "made data/.x", "moved in
// Dorvane.dat", "opened data/" (a folder ends in "/").
class Events {
  public:
    Events(const QString& base, const QStringList& folders) {
        fd_ = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        for (const QString& folder : folders) {
            const QString path = folder.isEmpty() ? base : base + QLatin1Char('/') + folder;
            const int wd = ::inotify_add_watch(fd_, QFile::encodeName(path).constData(),
                                               IN_CREATE | IN_MOVED_TO | IN_OPEN | IN_ONLYDIR);
            if (wd >= 0)
                within_[wd] = {folder.isEmpty() ? QString() : folder + QLatin1Char('/'),
                               path + QLatin1Char('/')};
        }
    }
    ~Events() {
        if (fd_ >= 0) ::close(fd_);
    }
    Events(const Events&) = delete;
    Events& operator=(const Events&) = delete;

    bool watching() const { return fd_ >= 0 && !within_.empty(); }

    struct Seen {
        QString key;   // as eventKey names it
        QString path;  // the name's path, as it was when it happened
    };
    // What happened since the last call; with `wait`, at least one event.
    std::vector<Seen> take(bool wait) {
        std::vector<Seen> seen;
        alignas(struct inotify_event) char buffer[16384];
        for (;;) {
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n <= 0) {
                if (n < 0 && errno == EINTR) continue;
                if (n < 0 && errno == EAGAIN && wait && seen.empty()) {
                    pollfd p{fd_, POLLIN, 0};
                    if (::poll(&p, 1, -1) >= 0) continue;
                }
                return seen;
            }
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const struct inotify_event*>(buffer + at);
                at += ssize_t(sizeof(struct inotify_event) + e->len);
                const auto w = within_.find(e->wd);
                // The folder itself opened (len 0) is no name in it.
                if (w == within_.end() || e->len == 0) continue;
                QString name = QFile::decodeName(e->name);
                if (e->mask & IN_ISDIR) name += QLatin1Char('/');
                const char* what = (e->mask & IN_CREATE)     ? "made "
                                   : (e->mask & IN_MOVED_TO) ? "moved in "
                                                             : "opened ";
                seen.push_back({QLatin1String(what) + w->second.first + shapeOf(name),
                                w->second.second + QFile::decodeName(e->name)});
            }
            wait = false;
        }
    }

  private:
    int fd_ = -1;
    std::map<int, std::pair<QString, QString>> within_;  // relative, absolute
};

// The environment a held program finds what it waits for in.
inline constexpr char kWatchVariable[] = "DORVANE_TEST_HOSTILE_WATCH";    // base;folder;…
inline constexpr char kTargetVariable[] = "DORVANE_TEST_HOSTILE_TARGET";  // a key or "box <title>"
inline constexpr char kPipesVariable[] = "DORVANE_TEST_HOSTILE_PIPES";    // "held,done"

// In the program: at each of its steps (at()), the events seen since the
// step before, each name as "<key>#<n>": the n-th step that follows an
// event of that key (a step names each key once, however often it was
// opened in between: the system may fold repeated events into one). Once
// the one the member waits for has been seen, the program tells her (a
// byte into `held`) and waits until she has acted (a byte from `done`; her
// end gone ends the wait too). Without a target, it prints what it has
// seen at each step ("event\t<key>#<n>\t<the step's number>") and after its last step
// ("late\t<key>"): what a member can act on.
class Hold {
  public:
    static Hold fromEnvironment() {
        const QStringList watch = qEnvironmentVariable(kWatchVariable).split(QLatin1Char(';'));
        const QStringList pipes = qEnvironmentVariable(kPipesVariable).split(QLatin1Char(','));
        return Hold(watch.value(0), watch.mid(1), qEnvironmentVariable(kTargetVariable),
                    pipes.value(0).toInt(), pipes.value(1).toInt());
    }
    Hold(const QString& base, const QStringList& folders, const QString& target, int held, int done)
        : events_(base.isEmpty() ? nullptr : new Events(base, folders)),
          target_(target),
          held_(held),
          done_(done) {}
    Hold(Hold&&) = default;

    // A step: "" a file or lock step, "box <title>" a box about to be shown.
    void at(const QString& step = {}) {
        if (!events_ || acted_) return;
        ++steps_;
        QStringList keys;
        for (const Events::Seen& e : events_->take(false))
            if (!keys.contains(e.key)) keys << e.key;
        for (const QString& key : keys) {
            const QString seen = key + QLatin1Char('#') + QString::number(++seen_[key]);
            if (target_.isEmpty())
                std::printf("event\t%s\t%d\n", seen.toUtf8().constData(), steps_);
            due_ = due_ || seen == target_;
        }
        std::fflush(stdout);
        if (target_.isEmpty() || !(due_ || step == target_)) return;
        acted_ = true;
        char c = 'h';
        if (::write(held_, &c, 1) == 1) (void)!::read(done_, &c, 1);
    }
    // The run's end: what was seen after its last step.
    void finish() {
        if (!events_ || !target_.isEmpty()) return;
        for (const Events::Seen& e : events_->take(false))
            std::printf("late\t%s\n", e.key.toUtf8().constData());
        std::fflush(stdout);
    }

  private:
    std::unique_ptr<Events> events_;
    QString target_;
    int held_ = -1;
    int done_ = -1;
    std::map<QString, int> seen_;
    int steps_ = 0;
    bool due_ = false;
    bool acted_ = false;
};

// What she brings: her own file's bytes (a data file she made from one she
// may read), and the client she may not read that her link names.
struct Means {
    QByteArray own;
    QString privateClient;
    // Kind::Mapping: the file she maps, and where her bytes go in it.
    QString mapped;
    off_t mappedAt = 0;
};

// In her process: keeps the file at `path` aside under a name of hers
// beside it (any member may rename any name in the office's folder; what
// she moves is not destroyed) and puts her thing there.
inline bool putInPlace(const QString& path, Kind kind, const Means& means) {
    const QByteArray name = QFile::encodeName(path);
    const QByteArray folder = QFile::encodeName(path.section(QLatin1Char('/'), 0, -2));
    static int n = 0;
    const QByteArray aside = folder + "/.suzuki-aside-" + QByteArray::number(++n);
    const QByteArray made = folder + "/.suzuki-made-" + QByteArray::number(n);
    struct stat st;
    if (::lstat(name.constData(), &st) == 0 && ::rename(name.constData(), aside.constData()) != 0)
        return false;
    switch (kind) {
        case Kind::Own: {
            const int fd = ::open(made.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0660);
            if (fd < 0) return false;
            const bool written =
                ::write(fd, means.own.constData(), size_t(means.own.size())) == means.own.size();
            ::close(fd);
            return written && ::rename(made.constData(), name.constData()) == 0;
        }
        case Kind::Pipe:
            return ::mkfifo(made.constData(), 0660) == 0 &&
                   ::rename(made.constData(), name.constData()) == 0;
        case Kind::Link:
            return ::symlink(QFile::encodeName(means.privateClient).constData(),
                             made.constData()) == 0 &&
                   ::rename(made.constData(), name.constData()) == 0;
        case Kind::Folder:
            return ::mkdir(name.constData(), 02770) == 0;
        case Kind::Mapping:
            return false;
    }
    return false;
}

// The hostile member, as `uid` of `gid`: watches the folders `folders` of
// `base` from her construction on and, at the first event named `target`,
// waits for the program to be held there and acts; with Kind::Mapping she
// is a member::MappedWriter of `means.mapped`, who writes her bytes at
// `means.mappedAt` when the program is held (at `target`, a box). Give the
// program heldEnd() and doneEnd() (kept open in the process it is started
// as: see keepEnds) and the Hold's environment (environment()).
class Member {
  public:
    Member(uid_t uid, gid_t gid, const QString& base, const QStringList& folders,
           const QString& target, Kind kind, const Means& means)
        : base_(base), folders_(folders), target_(target) {
        if (kind == Kind::Mapping) {
            writer_ = std::make_unique<member::MappedWriter>(uid, gid, means.mapped, means.mappedAt,
                                                             means.own);
            started_ = writer_->started();
            return;
        }
        int ready[2];
        if (::pipe2(ready, O_CLOEXEC) != 0 || ::pipe2(held_, O_CLOEXEC) != 0 ||
            ::pipe2(done_, O_CLOEXEC) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            ::close(held_[1]);
            ::close(done_[0]);
            member::become(uid, gid);
            // What she makes, the group may write: the program is to put
            // the user's input into it, should it take it for its own.
            ::umask(007);
            ::_exit(work(kind, means, ready[1]));
        }
        ::close(ready[1]);
        ::close(held_[0]);
        ::close(done_[1]);
        held_[0] = done_[1] = -1;
        char c = 0;
        started_ = pid_ > 0 && ::read(ready[0], &c, 1) == 1;
        ::close(ready[0]);
    }
    ~Member() {
        end();
        for (const int fd : {held_[1], done_[0]})
            if (fd >= 0) ::close(fd);
    }
    Member(const Member&) = delete;
    Member& operator=(const Member&) = delete;

    bool started() const { return started_; }
    // The program's ends: it writes into the first, reads from the second.
    int heldEnd() const { return writer_ ? writer_->ask() : held_[1]; }
    int doneEnd() const { return writer_ ? writer_->done() : done_[0]; }
    // What the program's Hold is given in its environment.
    std::map<QString, QString> environment() const {
        return {
            {QLatin1String(kWatchVariable), (QStringList{base_} + folders_).join(';')},
            {QLatin1String(kTargetVariable), target_},
            {QLatin1String(kPipesVariable), QStringLiteral("%1,%2").arg(heldEnd()).arg(doneEnd())}};
    }
    // In the program's process before it runs: its two ends kept open.
    void keepEnds() const {
        for (const int fd : {heldEnd(), doneEnd()}) ::fcntl(fd, F_SETFD, 0);
    }
    // Whether she has ended (acted, or found she could not).
    bool ended() {
        if (writer_) return writer_->ended();
        if (pid_ <= 0 || reaped_) return true;
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) != pid_) return false;
        reaped_ = true;
        acted_ = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        return true;
    }
    // Whether she acted; ends her where she is still waiting.
    bool acted() {
        if (writer_) return writer_->ended();
        end();
        return acted_;
    }

  private:
    int work(Kind kind, const Means& means, int ready) {
        char c = 'r';
        Events events(base_, folders_);
        if (!events.watching() || ::write(ready, &c, 1) != 1) return 2;
        // Held at the program's step after the name: there she acts, on the
        // name as it last was made, moved in or opened.
        if (::read(held_[0], &c, 1) != 1) return 4;
        const QString key = target_.section(QLatin1Char('#'), 0, -2);
        QString path;
        for (const Events::Seen& e : events.take(false))
            if (e.key == key) path = e.path;
        const bool put = !path.isEmpty() && putInPlace(path, kind, means);
        return ::write(done_[1], "d", 1) == 1 && put ? 0 : 5;
    }
    void end() {
        if (pid_ <= 0 || reaped_) return;
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
        }
        reaped_ = true;
        acted_ = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    QString base_;
    QStringList folders_;
    QString target_;
    pid_t pid_ = -1;
    int held_[2] = {-1, -1};
    int done_[2] = {-1, -1};
    bool started_ = false;
    bool reaped_ = false;
    bool acted_ = false;
    std::unique_ptr<member::MappedWriter> writer_;  // Kind::Mapping
};

}  // namespace hostile
