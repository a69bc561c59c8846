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

#include "platform/FileOps.h"
#include "state/SettingsFile.h"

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

// The run noted in `stagingPath` is ended, unless its supervisor's id now
// names another process (then the run is long gone). The supervisor got
// its caller's death signal and is ending everything beneath it; it is
// told so again and waited for, so that nothing of the package writes
// once the kept files are put back. What stayed in its group goes after it
// (what was left when the supervisor itself was killed outright). Only the
// processes of whoever wrote the note are its run's: a note that another
// member of the office put in a folder of that name never has a start (an
// administrator's least of all) signal anyone else's processes.
void endAbandonedPackage(const QString& stagingPath) {
    const QString notePath = stagingPath + QLatin1Char('/') + QLatin1String(kPackageGroupName);
    const std::optional<QByteArray> note = app::readPlainFileStart(notePath, kNoteMaxBytes);
    struct stat noted {};
    if (!note || ::lstat(QFile::encodeName(notePath).constData(), &noted) != 0) return;
    const uid_t writer = noted.st_uid;
    const QList<QByteArray> parts = note->trimmed().split(' ');
    bool ok = false;
    const qint64 pid = parts.value(0).toLongLong(&ok);
    if (!ok || pid <= 1) return;
    const QByteArray started = processStartTime(pid);
    if (!started.isEmpty() && (started != parts.value(1) || ownerOfProcess(pid) != writer)) return;
    if (!started.isEmpty()) {
        ::kill(pid_t(pid), SIGHUP);
        // A ceiling for a machine as busy as it gets; the supervisor ends
        // its run at once.
        const QDeadlineTimer ceiling(60000);
        while (stillRuns(pid, started) && !ceiling.hasExpired()) QThread::msleep(10);
    }
    // The group at once where the note is this user's own (an id in use as
    // a group is not given to a new process); another's run (an
    // administrator's start after a member's update), process by process,
    // those of the note's writer alone.
    if (writer == ::geteuid()) {
        ::kill(-pid_t(pid), SIGKILL);
        return;
    }
    const QStringList processes =
        QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& name : processes) {
        const qint64 member = name.toLongLong(&ok);
        if (!ok || member <= 1) continue;
        const QList<QByteArray> fields = statFields(member);
        // The group is the third field after the name (field 5).
        if (fields.size() > 2 && fields[2].toLongLong() == pid && ownerOfProcess(member) == writer)
            ::kill(pid_t(member), SIGKILL);
    }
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
    return text;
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
        // file (restore says how it goes back).
        if (!db::copyFileAtomically(live, copy, db::Access::Carried, &error))
            return {error.number, error.text};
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
    const std::optional<QByteArray> journal =
        app::readPlainFileStart(inFolder(staging, kJournalName), kNoteMaxBytes);
    struct stat js {};
    if (!journal ||
        ::lstat(QFile::encodeName(inFolder(staging, kJournalName)).constData(), &js) != 0)
        return std::nullopt;
    // The journal is put back in its writer's name, and never does more
    // than she may: another member's journal (or copy) planted in a folder
    // of that name changes no file she may not read and write, whoever's
    // start finds it.
    const uid_t writer = js.st_uid;
    const auto hers = [&](const QString& name) {
        const QString live = inFolder(folder, name);
        return exists(live) ? db::mayUseAs(writer, live, db::Use::ReadWrite)
                            : db::mayUseAs(writer, folder, db::Use::Write);
    };
    const QList<QByteArray> lines = journal->split('\n');
    if (!lines.contains(kCopiesComplete) || lines.contains(kInstallComplete)) return std::nullopt;
    KeptFiles files(folder, staging);
    for (const QByteArray& line : lines) {
        const bool kept = line.startsWith("kept "), absent = line.startsWith("absent ");
        const QString name = QString::fromUtf8(line.mid(line.indexOf(' ') + 1));
        // Only plain names of the folder itself, whatever the file says.
        if ((!kept && !absent) || name.isEmpty() || name.contains(QLatin1Char('/')) ||
            name == QLatin1String("..") || name == QLatin1String("."))
            continue;
        if (!hers(name)) continue;
        // A copy that is gone was renamed back by an earlier edition.
        const QString copy = inFolder(staging, kKeptPrefix + name);
        struct stat cs {};
        if (kept && isRegularFile(copy) && ::lstat(QFile::encodeName(copy).constData(), &cs) == 0 &&
            cs.st_uid == writer)
            files.kept_ << name;
        if (absent) files.absent_ << name;
    }
    return files;
}

QStringList KeptFiles::changed() const {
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
            // other file there (the package's, or none) gives way to the
            // copy, with the access it carried from the file kept. Copied
            // back, not renamed: a step that fails leaves the copy for the
            // next start, and a file put back equals its copy and is not
            // put back again.
            struct stat st {};
            const bool keptThere = ::lstat(QFile::encodeName(live).constData(), &st) == 0 &&
                                   S_ISREG(st.st_mode) && st.st_uid != ::geteuid();
            ok = db::copyFileAtomically(inFolder(staging_, kKeptPrefix + name), live,
                                        keptThere ? db::Access::Kept : db::Access::Carried);
        }
        (ok ? restored.back : restored.stuck) << name;
    }
    return restored;
}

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
        endAbandonedPackage(path);
        if (std::optional<KeptFiles> kept = KeptFiles::fromJournal(folder, path)) {
            const Restored here = kept->restore();
            restored.back << here.back;
            restored.stuck << here.stuck;
            // The copy that could not be put back is the only whole one:
            // the folder waits for the next start.
            if (!here.stuck.isEmpty()) continue;
        }
        lock.unlock();
        QDir(path).removeRecursively();
    }
    return restored;
}

}  // namespace delivery
