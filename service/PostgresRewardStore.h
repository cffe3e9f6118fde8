#pragma once

#include <memory>
#include <string>

#include "service/ConnectionPool.h"
#include "service/RewardStore.h"

namespace reward {

class PostgresConnection;

// The store in a PostgreSQL database, for several service processes behind a load balancer:
// the tables are made on first start (one process at a time, under an advisory lock) and
// every process sees the others' codes and redemptions at once.
class PostgresRewardStore : public RewardStore {
public:
    // `conninfo` is a libpq connection string; throws StoreError when it cannot connect.
    PostgresRewardStore(const std::string& conninfo, int connections);
    ~PostgresRewardStore() override;

    bool insertCode(const std::string& code, const std::string& app, std::int64_t now) override;
    bool redeem(const std::string& code, const std::string& app, std::int64_t cap,
                std::int64_t now) override;

private:
    ConnectionPool<PostgresConnection> pool;
};

}  // namespace reward
