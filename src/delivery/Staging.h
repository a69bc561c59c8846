#pragma once

#include <QString>
#include <memory>

class QLockFile;
class QTemporaryDir;

namespace delivery {

// A folder of its own inside `folder` (named `prefix` and six random
// characters) where a package is run and what it writes is checked before
// anything is renamed into place. It lies in the same folder as the files it
// replaces, so that the final rename is atomic. A lock file inside it tells
// a later start that a running process still works there; the folder and
// everything in it are removed when the object goes.
class StagingFolder {
  public:
    StagingFolder(const QString& folder, const QString& prefix);
    ~StagingFolder();
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;

    bool isValid() const;
    QString path() const;
    QString filePath(const QString& name) const;

  private:
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<QLockFile> lock_;
};

// The name of the lock file inside a staging folder.
inline constexpr char kStagingLockName[] = ".lock";

// The file in a staging folder that names the process group of the package
// running there: its leader's process id and start time.
inline constexpr char kPackageGroupName[] = ".package-group";

// The start time of process `pid` as the system counts it (field 22 of
// /proc/<pid>/stat); "" when there is no such process. With the id it
// names one process for good: an id may be given again, never with the
// same start time.
QByteArray processStartTime(qint64 pid);

// Removes the staging folders `prefix`* in `folder` that no running process
// holds (left behind by a process that was killed or lost its power). A
// package still running in one is ended first, with everything it started.
void removeAbandonedStaging(const QString& folder, const QString& prefix);

}  // namespace delivery
