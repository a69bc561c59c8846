#include "delivery/Staging.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>
#include <QThread>
#include <cerrno>
#include <cstring>
#include <set>
#include <vector>

#include "platform/FileOps.h"
#include "platform/Leftovers.h"

namespace delivery {

StagingFolder::StagingFolder(const QString& folder, const QString& prefix) {
    db::fileStep();
    dir_ = std::make_unique<QTemporaryDir>(folder + QLatin1Char('/') + prefix +
                                           QStringLiteral("XXXXXX"));
    if (!dir_->isValid()) return;
    lock_ = std::make_unique<QLockFile>(dir_->filePath(QLatin1String(kStagingLockName)));
    // Held for the object's life: never stale while this process lives.
    lock_->setStaleLockTime(0);
    if (!lock_->tryLock(0)) lock_.reset();
}

StagingFolder::~StagingFolder() {
    if (lock_) lock_->unlock();
    if (dir_ && dir_->autoRemove()) dir_->remove();
}

void StagingFolder::leaveForNextStart() {
    if (dir_) dir_->setAutoRemove(false);
}

bool StagingFolder::isValid() const { return dir_ && dir_->isValid() && lock_; }

QString StagingFolder::path() const { return dir_ ? dir_->path() : QString(); }

QString StagingFolder::filePath(const QString& name) const {
    return dir_ ? dir_->filePath(name) : QString();
}

namespace {

// The fields of /proc/<pid>/stat after the name in parentheses (which may
// hold blanks): the state is the first of them (field 3), the start time
// the twentieth (field 22). Empty when there is no such process.
QList<QByteArray> statFields(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return {};
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0) return {};
    return line.mid(close + 2).split(' ');
}

}  // namespace

QByteArray processStartTime(qint64 pid) {
    const QList<QByteArray> fields = statFields(pid);
    return fields.size() > 19 ? fields[19] : QByteArray();
}

QByteArray bootId() {
    QFile id(QStringLiteral("/proc/sys/kernel/random/boot_id"));
    return id.open(QIODevice::ReadOnly) ? id.read(64).trimmed() : QByteArray();
}

namespace {

// The notes of a staging folder (the package's group, the journal of the
// kept files) are a few short lines, read as plain files only: a pipe in
// place of one would hold the start, a device be read without end.
constexpr qint64 kNoteMaxBytes = 64 * 1024;

// Whether the process `pid` that started at `started` still runs (a
// process that has ended but is not yet reaped does not).
bool stillRuns(qint64 pid, const QByteArray& started) {
    const QList<QByteArray> fields = statFields(pid);
    return fields.size() > 19 && fields[19] == started && fields[0] != "Z";
}

// The owner of the process `pid` (-1 when there is none).
uid_t ownerOfProcess(qint64 pid) {
    struct stat st {};
    return ::stat(QFile::encodeName(QStringLiteral("/proc/%1").arg(pid)).constData(), &st) == 0
               ? st.st_uid
               : uid_t(-1);
}

// The bytes of the leftover open as `fd` (a note, a journal), from its
// start, within the bound; none where it is not a plain file or cannot be
// read.
std::optional<QByteArray> readLeftover(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    QByteArray bytes;
    char buffer[4096];
    while (bytes.size() < kNoteMaxBytes) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, off_t(bytes.size()));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        bytes.append(buffer, n);
    }
    return bytes.left(kNoteMaxBytes);
}

// Why the leftover `path` cannot be used where opening it failed with
// `err`: it is no plain file, or this user may not read it; "" where it is
// not there.
QString unopened(int err, const QString& path, const QString& target) {
    if (err == ENOENT) return {};
    const QString refused = db::leftoverRefusal(path, target);
    return refused.isEmpty()
               ? QStringLiteral("「%1」を読み込めないため").arg(QFileInfo(path).fileName())
               : refused;
}

// The run noted in `stagingPath` is ended, unless its supervisor's id now
// names another process (then the run is long gone). The supervisor got
// its caller's death signal and is ending everything beneath it; it is
// told so again and waited for, so that nothing of the package writes
// once the kept files are put back. What stayed in its group goes after it
// (what was left when the supervisor itself was killed outright).
// A note names processes of the boot it was written in only: the system
// counts process ids and start times anew at each boot, and after a
// restart the noted group's number may be anyone's (an administrator's
// update cut by a power cut, and at the next start a member's process sat
// in a group of that number). A note that does not say its boot (an
// earlier edition's) cannot tell, and ends nothing: kept files are put
// back all the same. Of this boot's processes, only those of the note's
// writer that began with the run or after it are ended: the note is its
// maker's alone from the moment it is made, and her run's processes are
// hers. And a note is used only where no one but its writer (or an
// administrator) could have written it: one put in a folder of that name
// that anyone else could have written (a colleague's file renamed or
// linked there) ends nothing, at anyone's start. Returns why the note was
// not used ("" when it was, or named no process of the run).
QString endAbandonedPackage(const QString& stagingPath) {
    const QString notePath = stagingPath + QLatin1Char('/') + QLatin1String(kPackageGroupName);
    const db::OpenLeftover note(notePath);
    if (note.fd < 0) return unopened(errno, notePath, stagingPath);
    const std::optional<QByteArray> text = readLeftover(note.fd);
    if (!text) {
        const QString refused = db::leftoverRefusalFor(note.fd, notePath, ::geteuid());
        return refused.isEmpty() ? QStringLiteral("「%1」を読み込めないため")
                                       .arg(QLatin1String(kPackageGroupName))
                                 : refused;
    }
    const QList<QByteArray> parts = text->trimmed().split(' ');
    bool ok = false;
    const qint64 pid = parts.value(0).toLongLong(&ok);
    if (!ok || pid <= 1) return {};
    const QByteArray noted = parts.value(1);
    const qulonglong runStarted = noted.toULongLong(&ok);
    const QByteArray boot = bootId();
    if (!ok || boot.isEmpty() || parts.value(2) != boot) return {};
    const QByteArray started = processStartTime(pid);
    if (!started.isEmpty() && started != noted) return {};
    struct stat noteStat {};
    const uid_t writer = ::fstat(note.fd, &noteStat) == 0 ? noteStat.st_uid : uid_t(-1);
    const uid_t leader = started.isEmpty() ? uid_t(-1) : ownerOfProcess(pid);
    if (leader != uid_t(-1)) {
        const QString refused = db::leftoverRefusalFor(note.fd, notePath, leader);
        if (!refused.isEmpty()) return refused;
        if (leader == writer) {
            ::kill(pid_t(pid), SIGHUP);
            // A ceiling for a machine as busy as it gets; the supervisor
            // ends its run at once.
            const QDeadlineTimer ceiling(60000);
            while (stillRuns(pid, started) && !ceiling.hasExpired()) QThread::msleep(10);
        }
    }
    // Process by process, never the group at once: whoever's processes
    // share its number now, only the writer's of the run are ended. Again
    // until none is left, for what one of them started while the list was
    // read (one that is ended starts nothing more).
    std::optional<QString> refused;
    std::set<qint64> ended;
    for (int pass = 0; pass < 100; ++pass) {
        const std::size_t before = ended.size();
        const QStringList processes =
            QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString& name : processes) {
            const qint64 member = name.toLongLong(&ok);
            if (!ok || member <= 1) continue;
            const QList<QByteArray> fields = statFields(member);
            // The group is the third field after the name (field 5).
            if (fields.size() <= 19 || fields[0] == "Z" || fields[2].toLongLong() != pid ||
                fields[19].toULongLong() < runStarted || ownerOfProcess(member) != writer)
                continue;
            if (!refused) refused = db::leftoverRefusalFor(note.fd, notePath, writer);
            if (!refused->isEmpty()) return *refused;
            if (::kill(pid_t(member), SIGKILL) == 0) ended.insert(member);
        }
        if (ended.size() == before) break;
    }
    return {};
}

// The copies of the installed files lie in the staging folder under these
// names, beside the journal; no package of the service writes such a name.
const QString kKeptPrefix = QStringLiteral(".kept-");
const QString kJournalName = QStringLiteral(".journal");
const QByteArray kCopiesComplete = "copies-complete";
const QByteArray kInstallComplete = "install-complete";

QString inFolder(const QString& folder, const QString& name) {
    return folder + QLatin1Char('/') + name;
}

bool exists(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// Whether `path` still is, byte for byte, a regular file like the copy
// open as `copy`.
bool sameFile(const QString& path, int copy) {
    const db::OpenLeftover file(path);
    struct stat a {};
    struct stat b {};
    if (file.fd < 0 || ::fstat(file.fd, &a) != 0 || ::fstat(copy, &b) != 0 || !S_ISREG(a.st_mode) ||
        a.st_size != b.st_size)
        return false;
    std::vector<char> x(1 << 16), y(1 << 16);
    for (off_t at = 0; at < a.st_size;) {
        const ssize_t n = ::pread(file.fd, x.data(), x.size(), at);
        if (n <= 0 || ::pread(copy, y.data(), size_t(n), at) != n ||
            std::memcmp(x.data(), y.data(), size_t(n)) != 0)
            return false;
        at += n;
    }
    return true;
}

}  // namespace

bool isRegularFile(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

QString quotedNames(const QStringList& names) {
    QString joined;
    for (const QString& name : names) joined += QStringLiteral("「%1」").arg(name);
    return joined;
}

QString Restored::sentence() const {
    QString text;
    if (!back.isEmpty())
        text = QStringLiteral("%1は更新前の状態に戻しました。").arg(quotedNames(back));
    if (!stuck.isEmpty())
        text += QStringLiteral("%1を更新前の状態に戻せませんでした。").arg(quotedNames(stuck));
    return text + refused.join(QString());
}

void Restored::add(const Restored& other) {
    back << other.back;
    stuck << other.stuck;
    refused << other.refused;
}

KeptFiles::KeptFiles(QString folder, QString staging)
    : folder_(std::move(folder)), staging_(std::move(staging)) {}

Outcome KeptFiles::keep(const QStringList& names) {
    for (const QString& name : names) {
        const QString live = inFolder(folder_, name);
        if (!exists(live)) {
            absent_ << name;
            continue;
        }
        db::FileError error;
        const QString copy = inFolder(staging_, kKeptPrefix + name);
        // A copy in a new place: this user's, and never more open than the
        // file (restore says how it goes back). No one may write it who may
        // not write the file: a later start uses it.
        if (!db::copyFileAtomically(live, copy, db::Access::Carried, &error))
            return {error.number, error.text};
        db::OpenLeftover opened(copy);
        if (opened.fd < 0) {
            return {db::kErrFileAccess,
                    QStringLiteral("作業用フォルダのファイル「%1」を読み込めません。")
                        .arg(kKeptPrefix + name)};
        }
        copies_.emplace(name, std::move(opened));
        kept_ << name;
    }
    // Each copy is on disk (flushed before its rename, and the folder
    // after it): only now may a later start trust them.
    if (!writeJournal(false)) {
        return {db::kErrDeviceIO,
                QStringLiteral("作業用フォルダに更新の記録を書き込めません。（%1）")
                    .arg(QDir::toNativeSeparators(staging_))};
    }
    return {};
}

bool KeptFiles::markInstalled() { return writeJournal(true); }

bool KeptFiles::writeJournal(bool installed) {
    QByteArray text;
    for (const QString& name : kept_) text += "kept " + name.toUtf8() + '\n';
    for (const QString& name : absent_) text += "absent " + name.toUtf8() + '\n';
    text += kCopiesComplete + '\n';
    if (installed) text += kInstallComplete + '\n';
    return db::writeFileAtomically(inFolder(staging_, kJournalName), text);
}

std::optional<KeptFiles> KeptFiles::fromJournal(const QString& folder, const QString& staging) {
    const QString journalPath = inFolder(staging, kJournalName);
    KeptFiles files(folder, staging);
    const db::OpenLeftover journal(journalPath);
    if (journal.fd < 0) {
        // Nothing kept yet; anything else (a link, a file this user may not
        // read) is no journal to go by, and stays.
        const QString refused = unopened(errno, journalPath, folder);
        if (refused.isEmpty()) return std::nullopt;
        files.refused_ << refused;
        return files;
    }
    const std::optional<QByteArray> text = readLeftover(journal.fd);
    if (!text) {
        const QString refused = db::leftoverRefusal(journal.fd, journalPath, folder);
        files.refused_ << (refused.isEmpty()
                               ? QStringLiteral("「%1」を読み込めないため").arg(kJournalName)
                               : refused);
        return files;
    }
    const QList<QByteArray> lines = text->split('\n');
    if (!lines.contains(kCopiesComplete) || lines.contains(kInstallComplete)) return std::nullopt;
    for (const QByteArray& line : lines) {
        const bool kept = line.startsWith("kept "), absent = line.startsWith("absent ");
        const QString name = QString::fromUtf8(line.mid(line.indexOf(' ') + 1));
        // Only plain names of the folder itself, whatever the file says.
        if ((!kept && !absent) || name.isEmpty() || name.contains(QLatin1Char('/')) ||
            name == QLatin1String("..") || name == QLatin1String("."))
            continue;
        // Each line changes its file only where everyone who could have
        // written the journal may write that file, and the copy the same:
        // whose they are under these names says nothing, since a member of
        // the office may rename or link anyone's file she may write there.
        const QString live = inFolder(folder, name);
        if (const QString refused = db::leftoverRefusal(journal.fd, journalPath, live);
            !refused.isEmpty()) {
            files.refused_ << refused;
            continue;
        }
        if (absent) {
            files.absent_ << name;
            continue;
        }
        const QString copyPath = inFolder(staging, kKeptPrefix + name);
        db::OpenLeftover copy(copyPath);
        // A copy that is gone was renamed back by an earlier edition.
        if (copy.fd < 0) {
            if (const QString refused = unopened(errno, copyPath, live); !refused.isEmpty())
                files.refused_ << refused;
            continue;
        }
        if (const QString refused = db::leftoverRefusal(copy.fd, copyPath, live);
            !refused.isEmpty()) {
            files.refused_ << refused;
            continue;
        }
        files.copies_.emplace(name, std::move(copy));
        files.kept_ << name;
    }
    files.refused_.removeDuplicates();
    return files;
}

QStringList KeptFiles::changed() const {
    QStringList names;
    for (const QString& name : kept_) {
        if (!sameFile(inFolder(folder_, name), copies_.at(name).fd)) names << name;
    }
    for (const QString& name : absent_) {
        if (exists(inFolder(folder_, name))) names << name;
    }
    return names;
}

Restored KeptFiles::restore() {
    Restored restored;
    for (const QString& name : changed()) {
        const QString live = inFolder(folder_, name);
        bool ok;
        if (absent_.contains(name)) {
            ok = QFileInfo(live).isDir() ? false : db::removeFile(live);
        } else {
            // A file of another user is still the one kept (nothing this
            // user ran can have put it there, and the install writes such
            // a file in place or gives the new one its access): written
            // over, it keeps its owner, group, permissions and list. Any
            // other file there (this user's, the package's) gives way to
            // the copy with the access of the file it replaces, never more
            // than the copy gives; where none is, with the copy's own.
            // Copied back, not renamed: a step that fails leaves the copy
            // for the next start, and a file put back equals its copy and
            // is not put back again.
            const QString copy = inFolder(staging_, kKeptPrefix + name);
            const int fd = copies_.at(name).fd;
            struct stat st {};
            const bool othersThere = ::lstat(QFile::encodeName(live).constData(), &st) == 0 &&
                                     S_ISREG(st.st_mode) && st.st_uid != ::geteuid();
            ok = othersThere ? db::copyOpenFileAtomically(fd, copy, live, db::Access::Kept)
                             : db::putBackOpenFile(fd, copy, live);
        }
        (ok ? restored.back : restored.stuck) << name;
    }
    return restored;
}

namespace {

// The sentence of a box for the staging folder `path` left as it is
// because of `refused` (each "…ため"): nothing of it was used, and who may
// remove it.
QString leftAsItIs(const QString& path, const QStringList& refused) {
    return QStringLiteral(
               "作業用フォルダ「%1」は、%2、中のファイルを使わずにそのまま残して"
               "あります。このフォルダは、%3が削除できます。")
        .arg(QDir::toNativeSeparators(path), refused.join(QStringLiteral("、")),
             db::whoMayDecide(path));
}

}  // namespace

Restored removeAbandonedStaging(const QString& folder, const QString& prefix) {
    Restored restored;
    QDir dir(folder);
    // A link of such a name leads to a folder that is not ours to clear.
    const QStringList names =
        dir.entryList({prefix + QLatin1Char('*')},
                      QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QString& name : names) {
        const QString path = dir.filePath(name);
        const QString lockPath = path + QLatin1Char('/') + QLatin1String(kStagingLockName);
        // Our lock is a plain file, and so is the guard of its removal that
        // the lock reads when it takes over: anything else there (a pipe
        // would hold the start, a device be read without end) is not ours.
        if ((exists(lockPath) && !isRegularFile(lockPath)) ||
            (exists(lockPath + QStringLiteral(".rmlock")) &&
             !isRegularFile(lockPath + QStringLiteral(".rmlock"))))
            continue;
        QLockFile lock(lockPath);
        lock.setStaleLockTime(0);
        // A lock whose process has ended is taken over; one held by a
        // running process is not.
        if (!lock.tryLock(0)) continue;
        QStringList refused;
        if (const QString note = endAbandonedPackage(path); !note.isEmpty()) refused << note;
        bool stays = false;
        if (std::optional<KeptFiles> kept = KeptFiles::fromJournal(folder, path)) {
            const Restored here = kept->restore();
            restored.back << here.back;
            restored.stuck << here.stuck;
            refused << kept->refused();
            // The copy that could not be put back is the only whole one:
            // the folder waits for the next start.
            stays = !here.stuck.isEmpty();
        }
        // Whatever may not be used is never deleted either: it may be the
        // only copy of a file, and it is not this start's to judge whose.
        if (!refused.isEmpty()) {
            restored.refused << leftAsItIs(path, refused);
            stays = true;
        }
        if (stays) continue;
        lock.unlock();
        QDir(path).removeRecursively();
    }
    return restored;
}

}  // namespace delivery
