#include "engine/store/KeyValueFile.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/Platform.h"
#include "engine/store/SqliteQuery.h"
#include "engine/store/StoreCopy.h"
#include "engine/store/StoreSalvage.h"

namespace engine {

using namespace sqlitequery;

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

// Damage, as against a file that is no store of ours: only damage is worth salvaging.
Fault damage(Fault fault) {
    fault.damaged = static_cast<bool>(fault);
    return fault;
}

Fault checkIntegrity(sqlite3* database) {
    std::string verdict;
    Fault fault = query(database, "PRAGMA integrity_check(1)",
                        [&](sqlite3_stmt* statement) { verdict = columnText(statement, 0); });
    if (fault || verdict == "ok") {
        return damage(fault);
    }
    // The verdict spans lines; the log wants one.
    for (char& c : verdict) {
        c = c == '\n' ? ' ' : c;
    }
    return damage(Fault{"integrity check: " + verdict});
}

// Our one table and the index of its primary key, nothing else: a table of the same name
// without the key, or with a trigger or a view beside it, is someone else's file.
Fault checkShape(sqlite3* database, const std::vector<std::string>& objects) {
    if (objects != std::vector<std::string>{"index sqlite_autoindex_entries_1", "table entries"}) {
        return Fault{"unexpected tables, not a key-value store"};
    }
    std::vector<std::string> columns;
    Fault fault = query(database, "PRAGMA table_info(entries)", [&](sqlite3_stmt* statement) {
        columns.push_back(columnText(statement, 1) + " " + columnText(statement, 2) + " " +
                          columnText(statement, 3) + " " + columnText(statement, 5));
    });
    if (fault) {
        return fault;
    }
    // name, declared type, NOT NULL, position in the primary key
    if (columns != std::vector<std::string>{"key TEXT 1 1", "type TEXT 1 0", "value  1 0"}) {
        return Fault{"the entries table has another shape"};
    }
    return Fault();
}

// An empty file gets the table; anything else must be exactly ours.
Fault checkSchema(sqlite3* database) {
    std::vector<std::string> objects;
    Fault fault =
        query(database, "SELECT type || ' ' || name FROM sqlite_master ORDER BY type, name",
              [&](sqlite3_stmt* statement) { objects.push_back(columnText(statement, 0)); });
    if (fault) {
        return fault;
    }
    if (objects.empty()) {
        return sqlite3_exec(database, kCreate, nullptr, nullptr, nullptr) == SQLITE_OK
                   ? Fault()
                   : sqliteFault(database, "creating the table");
    }
    return checkShape(database, objects);
}

// Rows the game could not have written are skipped one by one, so a single bad row does not
// cost the player every other entry.
Fault loadEntries(sqlite3* database, const std::string& path, KeyValueFile::Entries& entries) {
    int skipped = 0;
    Fault fault =
        query(database, "SELECT key, type, value FROM entries", [&](sqlite3_stmt* statement) {
            std::string key;
            StoreEntry entry;
            if (readEntry(statement, 0, key, entry)) {
                entries[std::move(key)] = std::move(entry);
            } else {
                ++skipped;
            }
        });
    if (!fault && skipped > 0) {
        logError("key-value store '%s': skipped %d unreadable entries", path.c_str(), skipped);
    }
    return damage(fault);
}

Fault prepare(sqlite3* database, const std::string& path, KeyValueFile::Entries& entries) {
    sqlite3_busy_timeout(database, kBusyTimeoutMs);
    if (sqlite3_exec(database, kSetup, nullptr, nullptr, nullptr) != SQLITE_OK) {
        return sqliteFault(database, "setting up the journal");
    }
    Fault fault = checkSchema(database);
    if (!fault) {
        fault = checkIntegrity(database);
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

constexpr const char* kCompanions[] = {"-journal", "-wal", "-shm"};

// The journal beside a bad file belongs to it: left behind, SQLite would play it back into the
// fresh file that takes the old one's name.
bool moveAside(const std::string& path, const std::string& why, std::size_t salvaged) {
    const std::string base =
        path + ".corrupt-" + std::to_string(static_cast<long long>(platform::wallClock()));
    std::string target = base;
    for (int n = 2; exists(target); ++n) {
        target = base + "-" + std::to_string(n);
    }
    std::error_code error;
    std::filesystem::rename(path, target, error);
    for (const char* companion : kCompanions) {
        if (exists(path + companion)) {
            std::error_code ignored;
            std::filesystem::rename(path + companion, target + companion, ignored);
        }
    }
    if (error) {
        logError("key-value store '%s' is unusable (%s) and could not be moved aside: %s",
                 path.c_str(), why.c_str(), error.message().c_str());
        return false;
    }
    if (salvaged > 0) {
        logError(
            "key-value store '%s' is damaged (%s); moved to '%s', kept the %zu entries that "
            "could still be read",
            path.c_str(), why.c_str(), target.c_str(), salvaged);
    } else {
        logError("key-value store '%s' is unusable (%s); moved to '%s', starting empty",
                 path.c_str(), why.c_str(), target.c_str());
    }
    return true;
}

// A file this open made and could not finish (a full disk) is junk the next start would take
// for a store.
void removeUnfinished(const std::string& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    for (const char* companion : kCompanions) {
        std::filesystem::remove(path + companion, ignored);
    }
}

sqlite3* openDatabase(const std::string& path) {
    sqlite3* database = nullptr;
    sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    return database;
}

std::optional<FileIdentity> identityOf(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        return std::nullopt;
    }
    return FileIdentity{status.st_dev, status.st_ino};
}

// A store we may not write can still be read, but SQLite must play a crash's journal back
// first, which needs writing: so the file and its journal are read through a private copy.
// A store we may not write can still be read, but SQLite must play a crash's journal back
// first, which needs writing: so it is read through a private copy.
void readReadOnly(const std::string& path, KeyValueFile::Entries& entries) {
    StoreCopy copy(path);
    sqlite3* database = copy.getPath().empty() ? nullptr : openDatabase(copy.getPath());
    Fault fault = database ? prepare(database, copy.getPath(), entries) : Fault{copy.getError()};
    sqlite3_close(database);
    if (fault) {
        entries.clear();
        logError(
            "key-value store '%s' is read-only and cannot be read (%s); starting empty, "
            "not saving",
            path.c_str(), fault.what.c_str());
        return;
    }
    logError("key-value store '%s' is read-only; read %zu entries, not saving", path.c_str(),
             entries.size());
}

// What a damaged file still holds, read from a copy so the file is set aside as it was.
KeyValueFile::Entries salvage(const std::string& path) {
    StoreCopy copy(path);
    copy.padToRecordedLength();
    sqlite3* database = copy.getPath().empty() ? nullptr : openDatabase(copy.getPath());
    KeyValueFile::Entries kept;
    if (database && !checkSchema(database)) {
        kept = salvageEntries(database);
    }
    sqlite3_close(database);
    return kept;
}

}  // namespace

std::unique_ptr<KeyValueFile> KeyValueFile::open(const std::string& path, Entries& entries) {
    entries.clear();
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty()) {
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
    }
    const bool existed = exists(path);
    std::error_code ignored;
    if (existed && !std::filesystem::is_regular_file(path, ignored)) {
        // A pipe or a device in the store's place is no damaged store: neither read nor moved.
        logError("key-value store '%s' is not a regular file; not saving", path.c_str());
        return nullptr;
    }
    if (existed && ::access(path.c_str(), W_OK) != 0) {
        readReadOnly(path, entries);
        return nullptr;
    }
    sqlite3* database = openDatabase(path);
    Fault fault = database ? prepare(database, path, entries) : Fault{"out of memory"};
    if (!fault) {
        return std::unique_ptr<KeyValueFile>(new KeyValueFile(database, path));
    }
    entries.clear();
    sqlite3_close(database);
    if (fault.busy) {
        logError("key-value store '%s' is locked by another process (%s); not saving", path.c_str(),
                 fault.what.c_str());
        return nullptr;
    }
    Entries salvaged = fault.damaged ? salvage(path) : Entries();
    if (existed) {
        if (!moveAside(path, fault.what, salvaged.size())) {
            return nullptr;
        }
        database = openDatabase(path);
        fault = database ? prepare(database, path, entries) : Fault{"out of memory"};
    }
    std::unique_ptr<KeyValueFile> fresh;
    if (!fault) {
        fresh.reset(new KeyValueFile(database, path));
        std::vector<Change> kept;
        for (const auto& [key, entry] : salvaged) {
            kept.emplace_back(&key, &entry);
        }
        if (fresh->commit(kept)) {
            entries = std::move(salvaged);
            return fresh;
        }
        fault.what = "writing the entries kept";
        fresh.reset();
    } else {
        sqlite3_close(database);
    }
    removeUnfinished(path);
    logError("key-value store '%s' cannot be created (%s); not saving", path.c_str(),
             fault.what.c_str());
    return nullptr;
}

KeyValueFile::KeyValueFile(sqlite3* database, std::string path)
    : database(database), path(std::move(path)), identity(identityOf(this->path)) {}

KeyValueFile::~KeyValueFile() {
    sqlite3_close(database);
}

bool KeyValueFile::isGone() const {
    return identityOf(path) != identity;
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
