#include "service/SqliteRewardStore.h"

#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

#include "service/RewardSql.h"

namespace reward {

namespace {

// A prepared statement of one connection, reset after every use.
class Statement {
public:
    Statement(sqlite3* db, const char* text) : db(db) {
        if (sqlite3_prepare_v2(db, text, -1, &statement, nullptr) != SQLITE_OK) {
            throw StoreError(std::string("sqlite: cannot prepare: ") + sqlite3_errmsg(db));
        }
    }
    ~Statement() { sqlite3_finalize(statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Runs the statement with `values` bound in order; answers the rows it changed.
    int run(const std::vector<std::string>& values) {
        for (std::size_t i = 0; i < values.size(); ++i) {
            sqlite3_bind_text(statement, static_cast<int>(i + 1), values[i].data(),
                              static_cast<int>(values[i].size()), SQLITE_TRANSIENT);
        }
        int result = sqlite3_step(statement);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        if (result != SQLITE_DONE) {
            throw StoreError(std::string("sqlite: ") + sqlite3_errmsg(db));
        }
        return sqlite3_changes(db);
    }

private:
    sqlite3* db;
    sqlite3_stmt* statement = nullptr;
};

void execute(sqlite3* db, const char* text) {
    char* error = nullptr;
    if (sqlite3_exec(db, text, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = std::string("sqlite: ") + (error ? error : "unknown error");
        sqlite3_free(error);
        throw StoreError(message);
    }
}

struct CloseDatabase {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Database = std::unique_ptr<sqlite3, CloseDatabase>;

Database openWithSchema(const std::string& path) {
    sqlite3* raw = nullptr;
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    int opened = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
    Database db(raw);
    if (opened != SQLITE_OK) {
        throw StoreError("sqlite: cannot open " + path + ": " + sqlite3_errmsg(raw));
    }
    // Writers from other threads and processes wait their turn instead of failing.
    sqlite3_busy_timeout(raw, 10000);
    execute(raw, "PRAGMA journal_mode = WAL");
    execute(raw, "PRAGMA synchronous = NORMAL");
    execute(raw, "PRAGMA foreign_keys = ON");
    execute(raw, sql::kCreateCodes);
    execute(raw, sql::kCreateRedemptions);
    return db;
}

}  // namespace

class SqliteConnection {
public:
    SqliteConnection(const std::string& path, std::mutex& writer)
        : writer(writer),
          db(openWithSchema(path)),
          insert(db.get(), sql::kInsertCode),
          count(db.get(), sql::kCountRedemption),
          log(db.get(), sql::kLogRedemption) {}

    bool insertCode(const std::string& code, const std::string& app, std::int64_t now) {
        std::lock_guard<std::mutex> turn(writer);
        return insert.run({code, app, std::to_string(now)}) == 1;
    }

    bool redeem(const std::string& code, const std::string& app, std::int64_t cap,
                std::int64_t now) {
        // Immediate: the write lock is taken at the start, so the count and the log row land
        // together or not at all.
        std::lock_guard<std::mutex> turn(writer);
        execute(db.get(), "BEGIN IMMEDIATE");
        try {
            bool counted = count.run({code, app, std::to_string(cap)}) == 1 &&
                           log.run({code, std::to_string(now)}) == 1;
            execute(db.get(), counted ? "COMMIT" : "ROLLBACK");
            return counted;
        } catch (const StoreError&) {
            sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }

private:
    // SQLite has one writer at a time; this process's writers queue here instead of in SQLite's
    // busy handler, whose growing sleeps would stretch the waits.
    std::mutex& writer;
    Database db;  // before the statements, which are finalized before it closes
    Statement insert;
    Statement count;
    Statement log;
};

SqliteRewardStore::SqliteRewardStore(const std::string& folder, int connections) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        throw StoreError("sqlite: cannot make the folder " + folder + ": " + error.message());
    }
    std::string path = (std::filesystem::path(folder) / kFileName).string();
    for (int i = 0; i < connections; ++i) {
        pool.add(std::make_unique<SqliteConnection>(path, writer));
    }
}

SqliteRewardStore::~SqliteRewardStore() = default;

}  // namespace reward
