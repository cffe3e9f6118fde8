#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "service/RewardStore.h"

namespace reward {

// A fixed set of database connections shared by the request threads: `lease` waits for a free
// one and the lease hands it back when it goes out of scope. The pool owns the connections.
template <typename Connection>
class ConnectionPool {
public:
    class Lease {
    public:
        Lease(ConnectionPool& pool, std::unique_ptr<Connection> connection)
            : pool(pool), connection(std::move(connection)) {}
        ~Lease() { pool.giveBack(std::move(connection)); }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;

        Connection& operator*() const { return *connection; }
        Connection* operator->() const { return connection.get(); }

    private:
        ConnectionPool& pool;
        std::unique_ptr<Connection> connection;
    };

    void add(std::unique_ptr<Connection> connection) {
        std::lock_guard<std::mutex> lock(mutex);
        idle.push_back(std::move(connection));
        available.notify_one();
    }

    Lease lease() {
        std::unique_lock<std::mutex> lock(mutex);
        available.wait(lock, [this] { return !idle.empty(); });
        std::unique_ptr<Connection> connection = std::move(idle.back());
        idle.pop_back();
        return Lease(*this, std::move(connection));
    }

private:
    void giveBack(std::unique_ptr<Connection> connection) { add(std::move(connection)); }

    std::mutex mutex;
    std::condition_variable available;
    std::vector<std::unique_ptr<Connection>> idle;
};

// A store whose every operation is one call on a leased connection, which does the SQL.
template <typename Connection>
class PooledRewardStore : public RewardStore {
public:
    bool insertCode(const std::string& code, const std::string& app, std::int64_t now) override {
        auto connection = pool.lease();
        return connection->insertCode(code, app, now);
    }
    bool redeem(const std::string& code, const std::string& app, std::int64_t cap,
                std::int64_t now) override {
        auto connection = pool.lease();
        return connection->redeem(code, app, cap, now);
    }

protected:
    ConnectionPool<Connection> pool;
};

}  // namespace reward
