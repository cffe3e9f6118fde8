#pragma once

#include <sqlite3.h>

#include <string>

#include "engine/store/StoreEntry.h"

// Small helpers over SQLite shared by the store's file and its salvage. Main thread only, like
// the store.
namespace engine::sqlitequery {

// What went wrong while reading a file; `busy` means locked by someone else, `damaged` a file of
// our shape with pages that cannot be read.
struct Fault {
    std::string what;
    bool busy = false;
    bool damaged = false;
    explicit operator bool() const { return !what.empty(); }
};

Fault sqliteFault(sqlite3* database, const char* step);

std::string columnText(sqlite3_stmt* statement, int column);

// The entry of a row whose columns `first`, `first + 1` and `first + 2` are key, type and value;
// false for a row the game cannot have written (a wrong type, an integer beyond 32 bits).
bool readEntry(sqlite3_stmt* statement, int first, std::string& key, StoreEntry& entry);

// Runs a query and hands each row to `row`; a fault when the query fails, possibly after some
// rows were handed over.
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

}  // namespace engine::sqlitequery
