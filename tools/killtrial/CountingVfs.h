#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A file-system layer under SQLite for the kill trial. It counts every write, sync, truncation
// and removal made on the store's file and its journal, can end the process by SIGKILL just
// before a chosen one of them, and can copy the store's file each time a commit has completed
// (its journal removed). Installed as SQLite's default once, in the process that saves; not
// thread-safe, as the store is used from one thread.
namespace killtrial {

struct VfsPlan {
    std::string storePath;           // only this file and its journal count
    std::uint64_t killBeforeOp = 0;  // 1-based; 0 never kills
    std::string snapshotFolder;      // "" takes no copies; else commit-<n>.sqlite in it
};

bool installCountingVfs(const VfsPlan& plan);
std::uint64_t countedOps();
// The op that completed each commit so far, in order.
const std::vector<std::uint64_t>& commitOps();

}  // namespace killtrial
