/*
 * Sits between SQLite and its usual file system, passing each call on while counting those that
 * change or sync the store's file or its journal. Each opened file carries a mark that says
 * whether it counts, and the counter runs before the real operation so that the process can be
 * killed at an exact point. A successful removal of the journal is recorded as a commit, with a
 * copy of the store if wanted. The layer must be installed before the store is opened, since files
 * that are already open bypass it.
 */
#include "CountingVfs.h"

#include <signal.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

namespace killtrial {

namespace {

// The callbacks are free functions, so the plan, the layer below and the counts live here, shared
// by all open files of the process.
VfsPlan plan;
sqlite3_vfs* base = nullptr;
sqlite3_vfs shim;
std::uint64_t ops = 0;
std::vector<std::uint64_t> commits;

// Our file, followed in memory by the real file of the layer below.
struct ShimFile {
    // Must stay the first member: SQLite knows only a pointer to sqlite3_file and finds the method
    // table through it.
    sqlite3_file header;
    bool counted;
    // One ShimFile past this is the first byte after our part, where the registered szOsFile
    // reserves room for the real file.
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

ShimFile* shimOf(sqlite3_file* file) {
    return reinterpret_cast<ShimFile*>(file);
}

// Dies before the operation, so a kill at op n leaves the file as ops 1 … n−1 made it.
void countOp(bool counted) {
    if (!counted) {
        return;
    }
    // Counting starts at 1, so a plan of 0 never matches. With 3, two operations reach the disk
    // and the third does not. SIGKILL cannot be caught, so no destructor or SQLite clean-up
    // softens the end.
    if (++ops == plan.killBeforeOp) {
        raise(SIGKILL);
    }
}

int shimClose(sqlite3_file* file) {
    sqlite3_file* real = shimOf(file)->real();
    return real->pMethods->xClose(real);
}
// Reads, sizes and locks pass through uncounted, as they leave the file's content alone.
int shimRead(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    sqlite3_file* real = shimOf(file)->real();
    return real->pMethods->xRead(real, buffer, amount, offset);
}
int shimWrite(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
    countOp(shimOf(file)->counted);
    sqlite3_file* real = shimOf(file)->real();
    return real->pMethods->xWrite(real, buffer, amount, offset);
}
int shimTruncate(sqlite3_file* file, sqlite3_int64 size) {
    countOp(shimOf(file)->counted);
    sqlite3_file* real = shimOf(file)->real();
    return real->pMethods->xTruncate(real, size);
}
int shimSync(sqlite3_file* file, int flags) {
    // A sync changes no bytes but still counts, so a kill can fall between a write and its sync.
    countOp(shimOf(file)->counted);
    sqlite3_file* real = shimOf(file)->real();
    return real->pMethods->xSync(real, flags);
}
int shimFileSize(sqlite3_file* file, sqlite3_int64* size) {
    sqlite3_file* real = shimOf(file)->real();
    return real->pMethods->xFileSize(real, size);
}
int shimLock(sqlite3_file* file, int level) {
    sqlite3_file* real = shimOf(file)->real();
    return real->pMethods->xLock(real, level);
}
int shimUnlock(sqlite3_file* file, int level) {
    sqlite3_file* real = shimOf(file)->real();
    return real->pMethods->xUnlock(real, level);
}
int shimCheckReservedLock(sqlite3_file* file, int* out) {
    sqlite3_file* real = shimOf(file)->real();
    return real->pMethods->xCheckReservedLock(real, out);
}
int shimFileControl(sqlite3_file* file, int op, void* argument) {
    sqlite3_file* real = shimOf(file)->real();
    return real->pMethods->xFileControl(real, op, argument);
}
int shimSectorSize(sqlite3_file* file) {
    sqlite3_file* real = shimOf(file)->real();
    return real->pMethods->xSectorSize(real);
}
int shimDeviceCharacteristics(sqlite3_file* file) {
    sqlite3_file* real = shimOf(file)->real();
    return real->pMethods->xDeviceCharacteristics(real);
}

// Version 1: no shared memory or memory mapping, which a rollback journal does not use.
const sqlite3_io_methods kMethods = {
    1,
    shimClose,
    shimRead,
    shimWrite,
    shimTruncate,
    shimSync,
    shimFileSize,
    shimLock,
    shimUnlock,
    shimCheckReservedLock,
    shimFileControl,
    shimSectorSize,
    shimDeviceCharacteristics,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

bool isOurs(const char* name) {
    // Temporary files come with a null name and do not count. The comparison is plain text, so
    // storePath must be spelled as the full path that SQLite hands down: "/tmp/s.sqlite" matches
    // itself and "/tmp/s.sqlite-journal", nothing else.
    return name != nullptr && (plan.storePath == name || plan.storePath + "-journal" == name);
}

int shimOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    ShimFile* ours = shimOf(file);
    // SQLite closes a file after a failed open if its method table is set. Ours is therefore set
    // exactly when the real file has one, so shimClose never follows a null table.
    ours->header.pMethods = nullptr;
    ours->counted = isOurs(name);
    int code = base->xOpen(base, name, ours->real(), flags, outFlags);
    if (ours->real()->pMethods != nullptr) {
        ours->header.pMethods = &kMethods;
    }
    return code;
}

void takeSnapshot() {
    std::error_code ignored;
    // The commit has already been appended to the list, so the first copy is commit-1. A copy that
    // fails is skipped silently and does not disturb the save.
    std::filesystem::copy_file(
        plan.storePath,
        plan.snapshotFolder + "/commit-" + std::to_string(commits.size()) + ".sqlite",
        std::filesystem::copy_options::overwrite_existing, ignored);
}

int shimDelete(sqlite3_vfs*, const char* name, int syncFolder) {
    bool journal = name != nullptr && plan.storePath + "-journal" == name;
    countOp(journal || isOurs(name));
    int code = base->xDelete(base, name, syncFolder);
    // With a rollback journal a commit is done the moment its journal is gone.
    if (journal && code == SQLITE_OK) {
        // The count already includes this removal. If it is op 7, a kill before op 7 leaves the
        // journal behind and the commit undone, while a kill before op 8 keeps the commit.
        commits.push_back(ops);
        if (!plan.snapshotFolder.empty()) {
            takeSnapshot();
        }
    }
    return code;
}

// This call and the ones below hand over base instead of their own first argument, because the
// layer below expects its own structure.
int shimAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    return base->xAccess(base, name, flags, out);
}
int shimFullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return base->xFullPathname(base, name, size, out);
}
int shimRandomness(sqlite3_vfs*, int size, char* out) {
    return base->xRandomness(base, size, out);
}
int shimSleep(sqlite3_vfs*, int micros) {
    return base->xSleep(base, micros);
}
int shimCurrentTime(sqlite3_vfs*, double* out) {
    return base->xCurrentTime(base, out);
}
int shimGetLastError(sqlite3_vfs*, int size, char* out) {
    return base->xGetLastError(base, size, out);
}

}  // namespace

bool installCountingVfs(const VfsPlan& wanted) {
    plan = wanted;
    // Must be looked up before the registration below; afterwards the default is this layer
    // itself, and a second install would make it call itself.
    base = sqlite3_vfs_find(nullptr);
    if (base == nullptr) {
        return false;
    }
    shim = sqlite3_vfs{};
    // Version 1 keeps SQLite from looking for the methods that later versions of the structure
    // added.
    shim.iVersion = 1;
    // SQLite allocates this many bytes for each file: with 16 for ShimFile and, say, 120 below,
    // 136.
    shim.szOsFile = static_cast<int>(sizeof(ShimFile)) + base->szOsFile;
    shim.mxPathname = base->mxPathname;
    shim.zName = "killtrial";
    shim.xOpen = shimOpen;
    shim.xDelete = shimDelete;
    shim.xAccess = shimAccess;
    shim.xFullPathname = shimFullPathname;
    shim.xRandomness = shimRandomness;
    shim.xSleep = shimSleep;
    shim.xCurrentTime = shimCurrentTime;
    shim.xGetLastError = shimGetLastError;
    // The 1 makes this the default, so code that opens a database without naming a file system
    // goes through it.
    return sqlite3_vfs_register(&shim, 1) == SQLITE_OK;
}

std::uint64_t countedOps() {
    return ops;
}

// A reference to the live list, which grows with later commits.
const std::vector<std::uint64_t>& commitOps() {
    return commits;
}

}  // namespace killtrial
