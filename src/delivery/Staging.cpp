#include "delivery/Staging.h"

#include <QDir>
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
        lock.unlock();
        QDir(path).removeRecursively();
    }
}

}  // namespace delivery
