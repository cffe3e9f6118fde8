/*
 * Keeps codes and redemptions in PostgreSQL through libpq. Each pooled connection sets up its
 * session once, tables first and prepared statements after, and then runs those statements by
 * name. A failed command surfaces as a StoreError from check. The pool lends a connection to one
 * request at a time, so the connection class does no locking of its own.
 */
#include "service/PostgresRewardStore.h"

#include <libpq-fe.h>

#include <cstdlib>
#include <vector>

#include "service/RewardSql.h"

namespace reward {

namespace {

struct ClearResult {
    void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ClearResult>;

struct FinishConnection {
    void operator()(PGconn* connection) const { PQfinish(connection); }
};
using Connection = std::unique_ptr<PGconn, FinishConnection>;

// Any number, chosen once: the key of the advisory lock that lets one process at a time make
// the tables.
constexpr long long kSchemaLockKey = 7260419;

// Takes ownership before looking at the status, so the result is freed on the throwing path too.
// libpq answers null when it cannot even build a result; that counts as a fatal error.
Result check(PGconn* connection, PGresult* raw) {
    Result result(raw);
    ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        throw StoreError(std::string("postgres: ") + PQerrorMessage(connection));
    }
    return result;
}

void execute(PGconn* connection, const char* text) {
    check(connection, PQexec(connection, text));
}

}  // namespace

class PostgresConnection {
public:
    explicit PostgresConnection(const std::string& conninfo) : conninfo(conninfo) { connect(); }

    bool insertCode(const std::string& code, const std::string& app, std::int64_t now) {
        ensureConnected();
        return run("insert_code", {code, app, std::to_string(now)}) == 1;
    }

    bool redeem(const std::string& code, const std::string& app, std::int64_t cap,
                std::int64_t now) {
        ensureConnected();
        execute(connection.get(), "BEGIN");
        try {
            // Each statement must affect exactly one row. When count_redemption affects none, &&
            // skips the log entry, the transaction is rolled back and the caller gets false.
            bool counted = run("count_redemption", {code, app, std::to_string(cap)}) == 1 &&
                           run("log_redemption", {code, std::to_string(now)}) == 1;
            execute(connection.get(), counted ? "COMMIT" : "ROLLBACK");
            return counted;
        } catch (const StoreError&) {
            // The outcome is deliberately not checked: a ROLLBACK failing on a lost connection
            // must not replace the error being rethrown.
            PQclear(PQexec(connection.get(), "ROLLBACK"));
            throw;
        }
    }

private:
    void connect() {
        connection.reset(PQconnectdb(conninfo.c_str()));
        if (PQstatus(connection.get()) != CONNECTION_OK) {
            // The connection string may hold a password: only libpq's message is passed on.
            throw StoreError(std::string("postgres: cannot connect: ") +
                             PQerrorMessage(connection.get()));
        }
        // Keeps NOTICE messages from the server away; libpq prints them to stderr by default.
        execute(connection.get(), "SET client_min_messages = warning");
        std::string lock = "SELECT pg_advisory_lock(" + std::to_string(kSchemaLockKey) + ")";
        std::string unlock = "SELECT pg_advisory_unlock(" + std::to_string(kSchemaLockKey) + ")";
        // Waits while another session holds the lock, so table creation never runs in two
        // processes at once.
        execute(connection.get(), lock.c_str());
        execute(connection.get(), sql::kCreateCodes);
        execute(connection.get(), sql::kCreateRedemptions);
        execute(connection.get(), unlock.c_str());
        // Prepared statements live in the server session, so every reconnect has to prepare them
        // again. The number is the parameter count and must match the values handed to run.
        prepare("insert_code", sql::kInsertCode, 3);
        prepare("count_redemption", sql::kCountRedemption, 3);
        prepare("log_redemption", sql::kLogRedemption, 2);
    }

    // A connection the server dropped (a restart, a fail-over) is made anew on its next use.
    void ensureConnected() {
        // PQstatus tells what libpq last noticed and does not ask the server, so the call that
        // meets a drop still throws and the following one reconnects.
        if (PQstatus(connection.get()) != CONNECTION_OK) {
            connect();
        }
    }

    void prepare(const char* name, const char* text, int parameters) {
        check(connection.get(), PQprepare(connection.get(), name, text, parameters, nullptr));
    }

    int run(const char* name, const std::vector<std::string>& values) {
        // The pointers borrow from `values`, which outlives the call. The null arrays below mean
        // text parameters whose types the server infers.
        std::vector<const char*> pointers;
        for (const std::string& value : values) {
            pointers.push_back(value.c_str());
        }
        Result result =
            check(connection.get(),
                  PQexecPrepared(connection.get(), name, static_cast<int>(values.size()),
                                 pointers.data(), nullptr, nullptr, 0));
        // PQcmdTuples gives the number of affected rows as text, so "1" becomes 1, which the
        // callers compare against.
        return std::atoi(PQcmdTuples(result.get()));
    }

    std::string conninfo;
    Connection connection;
};

// Connects eagerly, one connection after another, so a bad connection string throws here and not
// at the first request. At least one is needed, since lease waits until a connection is idle.
PostgresRewardStore::PostgresRewardStore(const std::string& conninfo, int connections) {
    for (int i = 0; i < connections; ++i) {
        pool.add(std::make_unique<PostgresConnection>(conninfo));
    }
}

// Defined here because destroying the pool deletes PostgresConnection objects, and the type is
// complete only in this file.
PostgresRewardStore::~PostgresRewardStore() = default;

}  // namespace reward
