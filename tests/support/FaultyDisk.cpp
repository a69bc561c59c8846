/*
 * Puts altered copies of SQLite's default file layer in front of the real one, and installs a
 * system call filter. A layer's constructor copies the root layer, swaps in its own hooks and
 * registers the copy as the default; its destructor gives the root that place back. One hook fails
 * writes while other file calls pass to the real file, the other runs a callback before a journal
 * is deleted. Both layers share g_root, so they are to be used one at a time.
 */
#include "FaultyDisk.h"

#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sqlite3.h>
#include <sys/prctl.h>

#include <cstddef>
#include <cstring>
#include <iterator>

namespace testdisk {

namespace {

sqlite3_vfs* g_root = nullptr;  // the system's own file layer
// Static because SQLite keeps a pointer to a registered layer, not a copy of it.
sqlite3_vfs g_faulty;
int g_failure = SQLITE_FULL;

// The faulty file: our header, then the root layer's file right after it.
struct File {
    sqlite3_file base;
    // Points into the same block of memory, just past this header; xOpen sets it.
    sqlite3_file* real;
};

sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

int xClose(sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); }
int xRead(sqlite3_file* f, void* buf, int amount, sqlite3_int64 offset) {
    return real(f)->pMethods->xRead(real(f), buf, amount, offset);
}
// The real file is never touched, so its bytes and size stay as they were before the refused
// write.
int xWrite(sqlite3_file*, const void*, int, sqlite3_int64) { return g_failure; }
int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    return real(f)->pMethods->xTruncate(real(f), size);
}
int xSync(sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); }
int xFileSize(sqlite3_file* f, sqlite3_int64* size) {
    return real(f)->pMethods->xFileSize(real(f), size);
}
int xLock(sqlite3_file* f, int level) { return real(f)->pMethods->xLock(real(f), level); }
int xUnlock(sqlite3_file* f, int level) { return real(f)->pMethods->xUnlock(real(f), level); }
int xCheckReservedLock(sqlite3_file* f, int* out) {
    return real(f)->pMethods->xCheckReservedLock(real(f), out);
}
int xFileControl(sqlite3_file* f, int op, void* arg) {
    return real(f)->pMethods->xFileControl(real(f), op, arg);
}
int xSectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int xDeviceCharacteristics(sqlite3_file* f) {
    return real(f)->pMethods->xDeviceCharacteristics(real(f));
}

// Rollback journals only (the data files never use shared memory), so the
// version-1 methods are all a file needs.
const sqlite3_io_methods kMethods = {1,
                                     xClose,
                                     xRead,
                                     xWrite,
                                     xTruncate,
                                     xSync,
                                     xFileSize,
                                     xLock,
                                     xUnlock,
                                     xCheckReservedLock,
                                     xFileControl,
                                     xSectorSize,
                                     xDeviceCharacteristics,
                                     nullptr,
                                     nullptr,
                                     nullptr,
                                     nullptr,
                                     nullptr,
                                     nullptr};

std::function<void()> g_cut;
sqlite3_vfs g_cutting;

// The journal's deletion is what makes a rollback-journal commit final, so a process ended in
// g_cut leaves a journal that the next open rolls back. If g_cut returns, the deletion goes on as
// usual.
int xDeleteCutting(sqlite3_vfs*, const char* name, int syncDir) {
    const std::size_t n = std::strlen(name);
    constexpr char kJournal[] = "-journal";
    // The length test keeps the pointer from falling before the name: "a.dat-journal" has 13
    // characters, the suffix 8, so the comparison starts at 5.
    if (g_cut && n >= sizeof kJournal - 1 &&
        std::strcmp(name + n - (sizeof kJournal - 1), kJournal) == 0)
        g_cut();
    return g_root->xDelete(g_root, name, syncDir);
}

int xOpen(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    File* file = reinterpret_cast<File*>(f);
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    const int rc = g_root->xOpen(g_root, name, file->real, flags, outFlags);
    // SQLite closes a file after a failed open only if its methods are set, so the root's answer
    // is mirrored here.
    file->base.pMethods = file->real->pMethods ? &kMethods : nullptr;
    return rc;
}

// Makes `layer` the system's own file layer under the name `name`, for
// the caller to change before every data file opened afterwards goes
// through it (until takeOut).
void copyRoot(sqlite3_vfs& layer, const char* name) {
    // Must run before the layer is registered as default, or it would find the layer itself.
    g_root = sqlite3_vfs_find(nullptr);
    std::memcpy(&layer, g_root, sizeof layer);
    layer.zName = name;
    layer.pNext = nullptr;
}

void takeOut(sqlite3_vfs& layer) {
    // The root becomes default first, since unregistering the default leaves SQLite to pick any
    // other layer.
    sqlite3_vfs_register(g_root, 1);
    sqlite3_vfs_unregister(&layer);
}

}  // namespace

FaultyDisk::FaultyDisk(Fault fault) {
    g_failure = fault == Fault::Full ? SQLITE_FULL : SQLITE_IOERR_WRITE;
    copyRoot(g_faulty, "faulty-disk");
    g_faulty.iVersion = 1;
    // SQLite allocates this many bytes per file: with a 16-byte header and a root file of 120,
    // 136.
    g_faulty.szOsFile = static_cast<int>(sizeof(File)) + g_root->szOsFile;
    g_faulty.xOpen = xOpen;
    sqlite3_vfs_register(&g_faulty, 1);
}

FaultyDisk::~FaultyDisk() { takeOut(g_faulty); }

CutCommit::CutCommit(std::function<void()> cut) {
    g_cut = std::move(cut);
    copyRoot(g_cutting, "cut-commit");
    // Only deletion is replaced; files still open with the root's own methods.
    g_cutting.xDelete = xDeleteCutting;
    sqlite3_vfs_register(&g_cutting, 1);
}

CutCommit::~CutCommit() {
    takeOut(g_cutting);
    g_cut = nullptr;
}

bool refuseSystemCall(long number, int error) {
    // A matching number falls through to the errno return; any other skips one instruction, to the
    // allow.
    sock_filter program[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<__u32>(number), 0, 1),
        BPF_STMT(BPF_RET | BPF_K,
                 SECCOMP_RET_ERRNO | (static_cast<__u32>(error) & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog filter{static_cast<unsigned short>(std::size(program)), program};
    // Without this only an administrator may filter, and the filter would
    // be lost to a program that gains rights as it starts.
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
}

}  // namespace testdisk
