#pragma once

// A disk that refuses writes, for the tests of what the user is told when
// the disk is full or failing. While a FaultyDisk lives, every data file
// opened afterwards goes through a file layer whose writes fail the way the
// system's own layer fails them (a full disk: SQLITE_FULL; a disk fault:
// SQLITE_IOERR_WRITE), so SQLite's own handling of the failure runs and the
// program sees the error it would see. Reads are untouched. Every
// connection opened under it must be closed before it goes.

namespace testdisk {

class FaultyDisk {
  public:
    enum class Fault { Full, IoError };
    explicit FaultyDisk(Fault fault);
    ~FaultyDisk();
    FaultyDisk(const FaultyDisk&) = delete;
    FaultyDisk& operator=(const FaultyDisk&) = delete;
};

}  // namespace testdisk
