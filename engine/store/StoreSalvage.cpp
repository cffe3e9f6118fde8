#include "engine/store/StoreSalvage.h"

#include <set>

#include "engine/store/SqliteQuery.h"

namespace engine {

using namespace sqlitequery;

namespace {

// A scan stops at the first page it cannot read; from the other end it gets the rows beyond.
constexpr const char* kRowScans[] = {
    "SELECT key, type, value FROM entries ORDER BY rowid",
    "SELECT key, type, value FROM entries ORDER BY rowid DESC",
};
// The key index lives in pages of its own, so it may still lead to rows the scans missed.
constexpr const char* kIndexScans[] = {
    "SELECT rowid FROM entries INDEXED BY sqlite_autoindex_entries_1 ORDER BY key",
    "SELECT rowid FROM entries INDEXED BY sqlite_autoindex_entries_1 ORDER BY key DESC",
};
constexpr const char* kRowById = "SELECT key, type, value FROM entries WHERE rowid = ?1";

}  // namespace

std::map<std::string, StoreEntry> salvageEntries(sqlite3* database) {
    std::map<std::string, StoreEntry> kept;
    auto keep = [&](sqlite3_stmt* statement) {
        std::string key;
        StoreEntry entry;
        if (readEntry(statement, 0, key, entry)) {
            kept.emplace(std::move(key), std::move(entry));
        }
    };
    // Faults are expected here: each pass keeps what it read before it met one.
    for (const char* sql : kRowScans) {
        query(database, sql, keep);
    }
    std::set<sqlite3_int64> rowids;
    for (const char* sql : kIndexScans) {
        query(database, sql,
              [&](sqlite3_stmt* statement) { rowids.insert(sqlite3_column_int64(statement, 0)); });
    }
    sqlite3_stmt* byId = nullptr;
    if (sqlite3_prepare_v2(database, kRowById, -1, &byId, nullptr) != SQLITE_OK) {
        return kept;
    }
    for (sqlite3_int64 rowid : rowids) {
        sqlite3_bind_int64(byId, 1, rowid);
        if (sqlite3_step(byId) == SQLITE_ROW) {
            keep(byId);
        }
        sqlite3_reset(byId);
    }
    sqlite3_finalize(byId);
    return kept;
}

}  // namespace engine
