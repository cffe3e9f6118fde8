#pragma once

#include <memory>
#include <string>

#include "service/ConnectionPool.h"

namespace reward {

class PostgresConnection;

// The store in a PostgreSQL database, for several service processes behind a load balancer:
// the tables are made on first start (one process at a time, under an advisory lock) and
// every process sees the others' codes and redemptions at once.
class PostgresRewardStore : public PooledRewardStore<PostgresConnection> {
public:
    // `conninfo` is a libpq connection string; throws StoreError when it cannot connect.
    PostgresRewardStore(const std::string& conninfo, int connections);
    ~PostgresRewardStore() override;
};

}  // namespace reward
