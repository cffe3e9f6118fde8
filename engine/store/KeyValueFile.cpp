#include "engine/store/KeyValueFile.h"

#include <sqlite3.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/Platform.h"

namespace engine {

namespace {

// DELETE journal with synchronous FULL rather than WAL: the store is flushed at most every few
// seconds, so WAL's cheaper commits buy nothing, while a rollback journal keeps the store one
// self-contained file whenever it is closed, which is what moving a bad file aside and backing
// up a player's data want. With FULL, COMMIT returns only after the journal and the database
// have reached the disk, so a flushed write survives a crash or a power cut.
constexpr const char* kSetup =
    "PRAGMA journal_mode=DELETE;"
    "PRAGMA synchronous=FULL;";

constexpr const char* kCreate =
    "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL CHECK (type IN ('int', 'bool', 'string')),"
    " value NOT NULL)";

// Another game process holding a lock is no sign of damage; such a file is left alone.
constexpr int kBusyTimeoutMs = 250;

const char* typeName(StoreEntry::Kind kind) {
    switch (kind) {
        case StoreEntry::Kind::Integer:
            return "int";
        case StoreEntry::Kind::Boolean:
            return "bool";
        case StoreEntry::Kind::String:
            return "string";
    }
    return "int";
}

// What went wrong while checking a file; `busy` means locked by someone else, not damaged.
struct Fault {
    std::string what;
    bool busy = false;
    explicit operator bool() const { return !what.empty(); }
};

Fault sqliteFault(sqlite3* database, const char* step) {
    int code = sqlite3_errcode(database);
    Fault fault;
    fault.what = std::string(step) + ": " + sqlite3_errmsg(database);
    fault.busy = code == SQLITE_BUSY || code == SQLITE_LOCKED;
    return fault;
}

// Runs a query and hands each row to `row`; a fault when the query fails.
template <typename RowFunction>
Fault query(sqlite3* database, const char* sql, RowFunction row) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(database, sql, -1, &statement, nullptr) != SQLITE_OK) {
        return sqliteFault(database, sql);
    }
    int code = SQLITE_OK;
    while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
        row(statement);
    }
    sqlite3_finalize(statement);
    return code == SQLITE_DONE ? Fault() : sqliteFault(database, sql);
}

std::string columnText(sqlite3_stmt* statement, int column) {
    const unsigned char* text = sqlite3_column_text(statement, column);
    return text ? std::string(reinterpret_cast<const char*>(text),
                              static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
                : std::string();
}

Fault checkIntegrity(sqlite3* database) {
    std::string verdict;
    Fault fault = query(database, "PRAGMA integrity_check(1)",
                        [&](sqlite3_stmt* statement) { verdict = columnText(statement, 0); });
    if (fault || verdict == "ok") {
        return fault;
    }
    // The verdict spans lines; the log wants one.
    for (char& c : verdict) {
        c = c == '\n' ? ' ' : c;
    }
    return Fault{"integrity check: " + verdict};
}

// An empty file gets the table; anything else must be exactly our one table.
Fault checkSchema(sqlite3* database) {
    std::vector<std::string> tables;
    Fault fault =
        query(database, "SELECT name FROM sqlite_master WHERE type = 'table'",
              [&](sqlite3_stmt* statement) { tables.push_back(columnText(statement, 0)); });
    if (fault) {
        return fault;
    }
    if (tables.empty()) {
        return sqlite3_exec(database, kCreate, nullptr, nullptr, nullptr) == SQLITE_OK
                   ? Fault()
                   : sqliteFault(database, "creating the table");
    }
    if (tables != std::vector<std::string>{"entries"}) {
        return Fault{"unexpected tables, not a key-value store"};
    }
    std::vector<std::string> columns;
    fault = query(database, "PRAGMA table_info(entries)",
                  [&](sqlite3_stmt* statement) { columns.push_back(columnText(statement, 1)); });
    if (fault) {
        return fault;
    }
    if (columns != std::vector<std::string>{"key", "type", "value"}) {
        return Fault{"the entries table has other columns"};
    }
    return Fault();
}

// Rows the game could not have written (a wrong type, an integer beyond 32 bits) are skipped
// one by one, so a single bad row does not cost the player every other entry.
Fault loadEntries(sqlite3* database, const std::string& path, KeyValueFile::Entries& entries) {
    int skipped = 0;
    Fault fault =
        query(database, "SELECT key, type, value FROM entries", [&](sqlite3_stmt* statement) {
            std::string type = columnText(statement, 1);
            bool isText = sqlite3_column_type(statement, 2) == SQLITE_TEXT;
            StoreEntry entry;
            if (type == "string" && isText) {
                entry.kind = StoreEntry::Kind::String;
                entry.text = columnText(statement, 2);
            } else if ((type == "int" || type == "bool") &&
                       sqlite3_column_type(statement, 2) == SQLITE_INTEGER) {
                entry.kind = type == "int" ? StoreEntry::Kind::Integer : StoreEntry::Kind::Boolean;
                entry.number = sqlite3_column_int64(statement, 2);
            } else {
                ++skipped;
                return;
            }
            if (entry.kind == StoreEntry::Kind::Integer &&
                (entry.number < INT_MIN || entry.number > INT_MAX)) {
                ++skipped;
                return;
            }
            entries[columnText(statement, 0)] = std::move(entry);
        });
    if (!fault && skipped > 0) {
        logError("key-value store '%s': skipped %d unreadable entries", path.c_str(), skipped);
    }
    return fault;
}

Fault prepare(sqlite3* database, const std::string& path, KeyValueFile::Entries& entries) {
    sqlite3_busy_timeout(database, kBusyTimeoutMs);
    if (sqlite3_exec(database, kSetup, nullptr, nullptr, nullptr) != SQLITE_OK) {
        return sqliteFault(database, "setting up the journal");
    }
    Fault fault = checkIntegrity(database);
    if (!fault) {
        fault = checkSchema(database);
    }
    if (!fault) {
        fault = loadEntries(database, path, entries);
    }
    return fault;
}

bool exists(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

// The journal beside a bad file belongs to it: left behind, SQLite would play it back into the
// fresh file that takes the old one's name.
void moveAside(const std::string& path, const std::string& why) {
    const std::string base =
        path + ".corrupt-" + std::to_string(static_cast<long long>(platform::wallClock()));
    std::string target = base;
    for (int n = 2; exists(target); ++n) {
        target = base + "-" + std::to_string(n);
    }
    std::error_code error;
    std::filesystem::rename(path, target, error);
    for (const char* companion : {"-journal", "-wal", "-shm"}) {
        if (exists(path + companion)) {
            std::error_code ignored;
            std::filesystem::rename(path + companion, target + companion, ignored);
        }
    }
    if (error) {
        logError("key-value store '%s' is unusable (%s) and could not be moved aside: %s",
                 path.c_str(), why.c_str(), error.message().c_str());
    } else {
        logError("key-value store '%s' is unusable (%s); moved to '%s', starting empty",
                 path.c_str(), why.c_str(), target.c_str());
    }
}

sqlite3* openDatabase(const std::string& path) {
    sqlite3* database = nullptr;
    sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    return database;
}

}  // namespace

std::unique_ptr<KeyValueFile> KeyValueFile::open(const std::string& path, Entries& entries) {
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty()) {
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
    }
    for (int attempt = 0; attempt < 2; ++attempt) {
        entries.clear();
        sqlite3* database = openDatabase(path);
        Fault fault = database ? prepare(database, path, entries) : Fault{"out of memory"};
        if (!fault) {
            return std::unique_ptr<KeyValueFile>(new KeyValueFile(database, path));
        }
        sqlite3_close(database);
        if (fault.busy) {
            logError("key-value store '%s' is locked by another process (%s); not saving",
                     path.c_str(), fault.what.c_str());
            break;
        }
        if (attempt == 0 && exists(path)) {
            moveAside(path, fault.what);
        } else {
            logError("key-value store '%s' cannot be created (%s); not saving", path.c_str(),
                     fault.what.c_str());
            break;
        }
    }
    entries.clear();
    return nullptr;
}

KeyValueFile::KeyValueFile(sqlite3* database, std::string path)
    : database(database), path(std::move(path)) {}

KeyValueFile::~KeyValueFile() {
    sqlite3_close(database);
}

bool KeyValueFile::commit(const std::vector<Change>& changes) {
    if (changes.empty()) {
        return true;
    }
    sqlite3_stmt* insert = nullptr;
    bool done = sqlite3_exec(database, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    bool inTransaction = done;
    done = done && sqlite3_prepare_v2(database,
                                      "INSERT OR REPLACE INTO entries (key, type, value)"
                                      " VALUES (?1, ?2, ?3)",
                                      -1, &insert, nullptr) == SQLITE_OK;
    for (auto change = changes.begin(); done && change != changes.end(); ++change) {
        const std::string& key = *change->first;
        const StoreEntry& entry = *change->second;
        sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_text(insert, 2, typeName(entry.kind), -1, SQLITE_STATIC);
        if (entry.kind == StoreEntry::Kind::String) {
            sqlite3_bind_text(insert, 3, entry.text.data(), static_cast<int>(entry.text.size()),
                              SQLITE_STATIC);
        } else {
            sqlite3_bind_int64(insert, 3, entry.number);
        }
        done = sqlite3_step(insert) == SQLITE_DONE;
        sqlite3_reset(insert);
    }
    std::string failure = done ? "" : sqlite3_errmsg(database);
    sqlite3_finalize(insert);
    if (done && sqlite3_exec(database, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) {
        return true;
    }
    if (failure.empty()) {
        failure = sqlite3_errmsg(database);
    }
    if (inTransaction) {
        sqlite3_exec(database, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    logError("key-value store '%s': flush of %zu entries failed: %s", path.c_str(), changes.size(),
             failure.c_str());
    return false;
}

}  // namespace engine
