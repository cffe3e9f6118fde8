#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/store/StoreEntry.h"

namespace engine {

class KeyValueFile;

// The persistent key-value store: typed entries with defaults, written to one SQLite file in the
// writable folder. Writes are buffered until `flush()`, which commits all of them in one
// transaction (a crash leaves the old or the new state, never a mix). The store also flushes by
// itself when the app goes to the background, when it quits, and a few seconds after an
// unflushed write (`update`, called by the director every frame). Reads see unflushed writes.
// The file is opened on first use: "<writable path>/jellyrun.sqlite" unless `openFile` chose
// another. A read of a key stored with another type answers the default. Main thread only.
class UserDefault {
public:
    static UserDefault& getInstance();

    bool getBoolForKey(const char* key, bool defaultValue = false);
    int getIntegerForKey(const char* key, int defaultValue = 0);
    std::string getStringForKey(const char* key, const std::string& defaultValue = "");

    void setBoolForKey(const char* key, bool value);
    void setIntegerForKey(const char* key, int value);
    void setStringForKey(const char* key, const std::string& value);

    // A store file removed while in use (with the data folder) is made again, with every entry.
    void flush();
    bool hasUnflushedWrites() const;

    // Opens the store file at `path`, closing the current one (after flushing it). A file that
    // cannot be opened or is corrupt is moved aside with an error line; the store then starts
    // empty. An empty path goes back to the default file, opened on first use.
    void openFile(const std::string& path);
    // The file in use, or "" before the first use.
    const std::string& getFilePath() const;

    // Self-flushing: call once a frame with the engine time in seconds. Flushes once an unflushed
    // write has waited kSelfFlushDelay seconds.
    void update(double now);
    // Engine seconds from `now` until `update` would flush; none while nothing waits.
    std::optional<double> secondsUntilSelfFlush(double now) const;
    void onEnterBackground() { flush(); }
    // The app quits: flushes and closes the file. A later use opens the same file again, so
    // code that runs after this during exit still finds the player's data.
    void shutdown();

    static constexpr double kSelfFlushDelay = 2.0;

private:
    UserDefault();
    ~UserDefault();
    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

    void ensureOpen();
    // The file went away under the store (its folder removed): a new one takes every entry.
    // False when none can be made.
    bool makeFileAgain();
    // The entry under `key` when it exists with `kind`, else null.
    const StoreEntry* find(const char* key, StoreEntry::Kind kind);
    void write(const char* key, StoreEntry entry);

    struct Slot {
        StoreEntry entry;
        bool unflushed = false;
    };

    using Entries = std::unordered_map<std::string, Slot>;

    std::unique_ptr<KeyValueFile> file;
    std::string filePath;
    bool opened = false;
    Entries entries;  // everything, as the game sees it
    // The entries written since the last flush; the map's nodes never move, so these stay valid.
    std::vector<Entries::value_type*> unflushed;
    std::optional<double> unflushedSince;  // engine time the oldest of them was seen
};

}  // namespace engine
