#pragma once

// A disk that refuses writes, for the tests of what the user is told when
// the disk is full or failing. While a FaultyDisk lives, every data file
// opened afterwards goes through a file layer whose writes fail the way the
// system's own layer fails them (a full disk: SQLITE_FULL; a disk fault:
// SQLITE_IOERR_WRITE), so SQLite's own handling of the failure runs and the
// program sees the error it would see. Reads are untouched. Every
// connection opened under it must be closed before it goes.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <functional>

namespace testdisk {

class FaultyDisk {
  public:
    enum class Fault { Full, IoError };
    explicit FaultyDisk(Fault fault);
    ~FaultyDisk();
    FaultyDisk(const FaultyDisk&) = delete;
    FaultyDisk& operator=(const FaultyDisk&) = delete;
};

// A run cut short inside a commit (a kill, a power cut there): while a
// CutCommit lives, the commit into a data file opened afterwards calls
// `cut` as it is about to delete the commit's journal, every new page in
// the file and the journal of the old ones beside it, and `cut` ends the
// process the way the test wants it ended.
class CutCommit {
  public:
    explicit CutCommit(std::function<void()> cut);
    ~CutCommit();
    CutCommit(const CutCommit&) = delete;
    CutCommit& operator=(const CutCommit&) = delete;
};

// A disk that lacks what some disks lack: from this call on, the system
// refuses the call `number` (a __NR_ constant of <sys/syscall.h>) with
// `error` in this process and in every process it starts, as such a disk
// refuses it (link on a FAT disk: EPERM; flock on a network share whose
// lock service does not run: ENOLCK). It cannot be taken back: make it in
// a child process that the test ends. False where the system takes no
// such filter.
bool refuseSystemCall(long number, int error);

// A folder `path` (made new) that takes no file: with Kind::Full, a small
// disk of its own that everyone may write, filled to its last byte; with
// Kind::NotWritable, one that only an administrator may write. For a
// temporary folder (TMPDIR) that what is tested must not need. Made by an
// administrator; the disk goes with it. made() is false where it could not
// be (no disk can be mounted here).
class UnwritableFolder {
  public:
    enum class Kind { Full, NotWritable };
    UnwritableFolder(const QString& path, Kind kind) : path_(path) {
        if (!QDir().mkdir(path)) return;
        if (kind == Kind::NotWritable) {
            made_ = ::chmod(QFile::encodeName(path).constData(), 0555) == 0;
            return;
        }
        if (QProcess::execute(
                QStringLiteral("mount"),
                {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                 QStringLiteral("size=64k,mode=1777"), QStringLiteral("tmpfs"), path}) != 0)
            return;
        mounted_ = true;
        const int fill = ::open(QFile::encodeName(path + QStringLiteral("/fill")).constData(),
                                O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (fill < 0) return;
        const char block[4096] = {};
        while (::write(fill, block, sizeof block) > 0) {
        }
        ::close(fill);
        made_ = true;
    }
    ~UnwritableFolder() {
        if (mounted_) QProcess::execute(QStringLiteral("umount"), {path_});
    }
    UnwritableFolder(const UnwritableFolder&) = delete;
    UnwritableFolder& operator=(const UnwritableFolder&) = delete;
    bool made() const { return made_; }

  private:
    QString path_;
    bool mounted_ = false;
    bool made_ = false;
};

}  // namespace testdisk
