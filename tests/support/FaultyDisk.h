#pragma once

// A disk that refuses writes, for the tests of what the user is told when
// the disk is full or failing. While a FaultyDisk lives, every data file
// opened afterwards goes through a file layer whose writes fail the way the
// system's own layer fails them (a full disk: SQLITE_FULL; a disk fault:
// SQLITE_IOERR_WRITE), so SQLite's own handling of the failure runs and the
// program sees the error it would see. Reads are untouched. Every
// connection opened under it must be closed before it goes.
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

}  // namespace testdisk
