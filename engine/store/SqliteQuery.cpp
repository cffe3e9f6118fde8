/*
 * Turns a connection's last SQLite error into a Fault and a row's columns into a checked store
 * entry, with readEntry taking its strings through columnText.
 */
#include "engine/store/SqliteQuery.h"

#include <climits>

namespace engine::sqlitequery {

Fault sqliteFault(sqlite3* database, const char* step) {
    // Code and message describe the connection's most recent call, so they must be read before
    // another call on it replaces them.
    int code = sqlite3_errcode(database);
    Fault fault;
    fault.what = std::string(step) + ": " + sqlite3_errmsg(database);
    fault.busy = code == SQLITE_BUSY || code == SQLITE_LOCKED;
    fault.damaged = code == SQLITE_CORRUPT;
    return fault;
}

std::string columnText(sqlite3_stmt* statement, int column) {
    // The text call comes before the byte count, which then measures the UTF-8 result; the count
    // also keeps zero bytes inside the text.
    const unsigned char* text = sqlite3_column_text(statement, column);
    return text ? std::string(reinterpret_cast<const char*>(text),
                              static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
                : std::string();
}

bool readEntry(sqlite3_stmt* statement, int first, std::string& key, StoreEntry& entry) {
    std::string type = columnText(statement, first + 1);
    int valueType = sqlite3_column_type(statement, first + 2);
    if (sqlite3_column_type(statement, first) != SQLITE_TEXT) {
        return false;
    }
    if (type == "string" && valueType == SQLITE_TEXT) {
        entry.kind = StoreEntry::Kind::String;
        entry.text = columnText(statement, first + 2);
    } else if ((type == "int" || type == "bool") && valueType == SQLITE_INTEGER) {
        entry.kind = type == "int" ? StoreEntry::Kind::Integer : StoreEntry::Kind::Boolean;
        entry.number = sqlite3_column_int64(statement, first + 2);
        // 2147483648 is refused here, with `entry` already filled in but `key` untouched, so a
        // caller must use neither after false.
        if (entry.kind == StoreEntry::Kind::Integer &&
            (entry.number < INT_MIN || entry.number > INT_MAX)) {
            return false;
        }
    } else {
        return false;
    }
    key = columnText(statement, first);
    return true;
}

}  // namespace engine::sqlitequery
