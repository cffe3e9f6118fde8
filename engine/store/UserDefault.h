#pragma once

#include <functional>
#include <memory>
#include <mutex>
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
// another. A read of a key stored with another type answers the default. Keys are byte strings:
// a std::string key may hold any bytes, U+0000 too; a C string key ends at its first zero.
//
// Callable from any thread: the Java side reads and writes it beside the engine thread. Each
// read and write is one step that sees every write finished before it on any thread; `atomically`
// makes several one step. A flush commits outside that lock, so reads and writes never wait for
// the disk; only flushes wait for each other.
class UserDefault {
public:
    static UserDefault& getInstance();

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");
    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setStringForKey(const std::string& key, const std::string& value);

    // The same for C strings; a null key reads the default and writes nothing, with an error line.
    bool getBoolForKey(const char* key, bool defaultValue = false);
    int getIntegerForKey(const char* key, int defaultValue = 0);
    std::string getStringForKey(const char* key, const std::string& defaultValue = "");
    void setBoolForKey(const char* key, bool value);
    void setIntegerForKey(const char* key, int value);
    void setStringForKey(const char* key, const std::string& value);

    // Runs `change`, which reads and writes this store, with no other thread's read, write or
    // flush in between: a read-modify-write (adding to a balance, a once-only award) loses
    // nothing to another thread's. `change` must not flush.
    void atomically(const std::function<void()>& change);

    // A store file removed while in use (with the data folder) is made again, with every entry.
    void flush();
    // Makes the unflushed writes under `keys` durable and leaves the others for a later flush:
    // a caller outside the engine's frames keeps what it changed without committing half of a
    // change the engine is still making.
    void flushKeys(const std::vector<std::string>& keys);
    bool hasUnflushedWrites() const;

    // Opens the store file at `path`, closing the current one (after flushing it). A file that
    // cannot be opened or is corrupt is moved aside with an error line; the store then starts
    // empty. An empty path goes back to the default file, opened on first use. Reads and writes
    // on other threads wait until it is done.
    void openFile(const std::string& path);
    // The file in use, or "" before the first use.
    std::string getFilePath() const;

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

    struct Slot {
        StoreEntry entry;
        bool unflushed = false;
    };
    using Entries = std::unordered_map<std::string, Slot>;

    // Callers hold `entriesLock`.
    void ensureOpen();
    // The file went away under the store (its folder removed): a new one takes every entry.
    // False when none can be made. Callers hold both locks.
    bool makeFileAgain();
    // A copy of the entry under `key` when it exists with `kind`.
    std::optional<StoreEntry> find(const std::string& key, StoreEntry::Kind kind);
    void write(const std::string& key, StoreEntry entry);
    // Commits the unflushed writes whose key `wanted` accepts; callers hold `fileLock`.
    void commitUnflushed(const std::function<bool(const std::string&)>& wanted);
    // Flushes and closes; callers hold `fileLock`.
    void closeFile();

    // Lock order: `fileLock` before `entriesLock`. Recursive so that `atomically` can nest reads
    // and writes.
    std::mutex fileLock;                       // the file and every commit to it
    mutable std::recursive_mutex entriesLock;  // everything below

    std::unique_ptr<KeyValueFile> file;
    std::string filePath;
    bool opened = false;
    Entries entries;  // everything, as the game sees it
    // The entries written since the last flush; the map's nodes never move, so these stay valid.
    std::vector<Entries::value_type*> unflushed;
    std::optional<double> unflushedSince;  // engine time the oldest of them was seen
};

}  // namespace engine
