#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/store/StoreEntry.h"

struct sqlite3;

namespace engine {

// The SQLite file under the key-value store: one table "entries" (key TEXT PRIMARY KEY, type,
// value). Owned by `UserDefault`; main thread only. The connection stays open for the object's
// lifetime and is closed by the destructor.
class KeyValueFile {
public:
    using Entries = std::map<std::string, StoreEntry>;
    using Change = std::pair<const std::string*, const StoreEntry*>;

    // Opens the store at `path`, creating it (and its folder) when missing, and fills `entries`
    // with what it holds. A file that cannot be opened or is not a healthy store (not a database,
    // failed integrity check, another schema) is renamed to "<path>.corrupt-<unix time>" with
    // one error line and a fresh file takes its place. Null when not even a fresh file can be
    // made, or when another process holds the file locked.
    static std::unique_ptr<KeyValueFile> open(const std::string& path, Entries& entries);

    ~KeyValueFile();
    KeyValueFile(const KeyValueFile&) = delete;
    KeyValueFile& operator=(const KeyValueFile&) = delete;

    // Writes `changes` in one transaction: afterwards the file holds all of them or, on failure
    // (false, one error line), none.
    bool commit(const std::vector<Change>& changes);

private:
    KeyValueFile(sqlite3* database, std::string path);

    sqlite3* database;
    std::string path;
};

}  // namespace engine
