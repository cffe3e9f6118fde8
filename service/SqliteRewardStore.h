#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "service/ConnectionPool.h"

namespace reward {

class SqliteConnection;

// The store in one SQLite file, "rewards.sqlite" in a folder, made with its tables on first
// start. WAL mode lets readers go on while one writer commits; several processes may share
// the file. A commit survives the process being killed (not the machine losing power: the
// log is synced at checkpoints only).
class SqliteRewardStore : public PooledRewardStore<SqliteConnection> {
public:
    // Throws StoreError when the folder or file cannot be made or opened.
    SqliteRewardStore(const std::string& folder, int connections);
    ~SqliteRewardStore() override;

    static constexpr const char* kFileName = "rewards.sqlite";

private:
    std::mutex writer;  // shared by the connections
};

}  // namespace reward
