#include "delivery/Staging.h"

#include <signal.h>
#include <sys/types.h>

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>

#include "platform/FileOps.h"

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
    if (dir_) dir_->remove();
}

bool StagingFolder::isValid() const { return dir_ && dir_->isValid() && lock_; }

QString StagingFolder::path() const { return dir_ ? dir_->path() : QString(); }

QString StagingFolder::filePath(const QString& name) const {
    return dir_ ? dir_->filePath(name) : QString();
}

QByteArray processStartTime(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return {};
    const QByteArray line = stat.readAll();
    // After the name in parentheses (which may hold blanks): the state is
    // field 3, the start time field 22.
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0) return {};
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    return fields.size() > 19 ? fields[19] : QByteArray();
}

namespace {

// The package group noted in `stagingPath` is ended, unless its leader's
// id now names another process (then the group is long gone). With the
// leader gone (it dies with its caller) the rest of the group may still
// run; an id in use as a group is not given to a new process.
void endAbandonedPackage(const QString& stagingPath) {
    QFile note(stagingPath + QLatin1Char('/') + QLatin1String(kPackageGroupName));
    if (!note.open(QIODevice::ReadOnly)) return;
    const QList<QByteArray> parts = note.readAll().trimmed().split(' ');
    bool ok = false;
    const qint64 pid = parts.value(0).toLongLong(&ok);
    if (!ok || pid <= 1) return;
    const QByteArray started = processStartTime(pid);
    if (!started.isEmpty() && started != parts.value(1)) return;
    ::kill(-pid_t(pid), SIGKILL);
}

}  // namespace

void removeAbandonedStaging(const QString& folder, const QString& prefix) {
    QDir dir(folder);
    const QStringList names = dir.entryList({prefix + QLatin1Char('*')},
                                            QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        const QString path = dir.filePath(name);
        QLockFile lock(path + QLatin1Char('/') + QLatin1String(kStagingLockName));
        lock.setStaleLockTime(0);
        // A lock whose process has ended is taken over; one held by a
        // running process is not.
        if (!lock.tryLock(0)) continue;
        endAbandonedPackage(path);
        lock.unlock();
        QDir(path).removeRecursively();
    }
}

}  // namespace delivery
