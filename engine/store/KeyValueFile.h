#pragma once

#include <sys/types.h>
#include <map>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/store/StoreEntry.h"

struct sqlite3;

namespace engine {

struct FileIdentity {
    dev_t device;
    ino_t inode;
    bool operator==(const FileIdentity& other) const {
        return device == other.device && inode == other.inode;
    }
    bool operator!=(const FileIdentity& other) const { return !(*this == other); }
};

// The SQLite file under the key-value store: one table "entries" (key TEXT PRIMARY KEY, type,
// value). Owned by `UserDefault`, which lets one thread at a time use it. The connection stays
// open for the object's lifetime and is closed by the destructor.
class KeyValueFile {
public:
    using Entries = std::map<std::string, StoreEntry>;
    using Change = std::pair<const std::string*, const StoreEntry*>;

    // Opens the store at `path`, creating it (and its folder) when missing, and fills `entries`
    // with what it holds. A file that cannot be opened or is not a healthy store (not a database,
    // failed integrity check, another schema) is renamed to "<path>.corrupt-<unix time>" with
    // one error line and a fresh file takes its place; the entries of a damaged store that can
    // still be read go into the fresh file first. Null when not even a fresh file can be made
    // (nothing is left behind then), when another process holds the file locked, or when the
    // file may not be written: then `entries` holds what it has, and nothing is saved.
    static std::unique_ptr<KeyValueFile> open(const std::string& path, Entries& entries);

    ~KeyValueFile();
    KeyValueFile(const KeyValueFile&) = delete;
    KeyValueFile& operator=(const KeyValueFile&) = delete;

    // Writes `changes` in one transaction: afterwards the file holds all of them or, on failure
    // (false, one error line), none.
    bool commit(const std::vector<Change>& changes);

    // Whether the file at the path is no longer the one opened (removed with its folder, or
    // replaced): writes would then reach a file no one can find.
    bool isGone() const;

private:
    KeyValueFile(sqlite3* database, std::string path);

    sqlite3* database;
    std::string path;
    std::optional<FileIdentity> identity;
};

}  // namespace engine
