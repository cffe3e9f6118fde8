/*
 * Keeps the whole store in memory and writes changed entries to its file in batches. Getters and
 * setters go through find and write, which open the file on first use; write queues a pointer to
 * each changed slot. Flushing copies the wanted slots under entriesLock, commits the copies under
 * fileLock alone, then clears the marks of slots that still match. Closing flushes first, then
 * empties the memory but keeps the path, so the next use opens the same file.
 */
#include "engine/store/UserDefault.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/store/KeyValueFile.h"

namespace engine {

namespace {

// True means the call must be dropped; `what` only words the log line.
bool refuseNullKey(const char* key, const char* what) {
    if (key == nullptr) {
        logError("key-value store: %s with a null key", what);
        return true;
    }
    return false;
}

}  // namespace

UserDefault& UserDefault::getInstance() {
    // Destroyed at exit, which flushes: the last writes of a run that quits without shutdown()
    // still reach the disk.
    static UserDefault instance;
    return instance;
}

UserDefault::UserDefault() = default;

UserDefault::~UserDefault() {
    // After an earlier shutdown with no use since, closeFile finds nothing open and returns at
    // once.
    shutdown();
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
    std::optional<StoreEntry> entry = find(key, StoreEntry::Kind::Boolean);
    return entry ? entry->number != 0 : defaultValue;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
    std::optional<StoreEntry> entry = find(key, StoreEntry::Kind::Integer);
    return entry ? static_cast<int>(entry->number) : defaultValue;
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
    std::optional<StoreEntry> entry = find(key, StoreEntry::Kind::String);
    if (!entry) {
        return defaultValue;
    }
    return std::move(entry->text);
}

void UserDefault::setBoolForKey(const std::string& key, bool value) {
    // The field a kind does not use stays 0 or "", because write compares whole entries to spot an
    // unchanged value.
    write(key, StoreEntry{StoreEntry::Kind::Boolean, value ? 1 : 0, ""});
}

void UserDefault::setIntegerForKey(const std::string& key, int value) {
    write(key, StoreEntry{StoreEntry::Kind::Integer, value, ""});
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    write(key, StoreEntry{StoreEntry::Kind::String, 0, value});
}

// The null test has to come before the std::string is built, since constructing one from a null
// pointer is undefined.
bool UserDefault::getBoolForKey(const char* key, bool defaultValue) {
    return refuseNullKey(key, "read") ? defaultValue
                                      : getBoolForKey(std::string(key), defaultValue);
}

int UserDefault::getIntegerForKey(const char* key, int defaultValue) {
    return refuseNullKey(key, "read") ? defaultValue
                                      : getIntegerForKey(std::string(key), defaultValue);
}

std::string UserDefault::getStringForKey(const char* key, const std::string& defaultValue) {
    return refuseNullKey(key, "read") ? defaultValue
                                      : getStringForKey(std::string(key), defaultValue);
}

void UserDefault::setBoolForKey(const char* key, bool value) {
    if (!refuseNullKey(key, "write")) {
        setBoolForKey(std::string(key), value);
    }
}

void UserDefault::setIntegerForKey(const char* key, int value) {
    if (!refuseNullKey(key, "write")) {
        setIntegerForKey(std::string(key), value);
    }
}

void UserDefault::setStringForKey(const char* key, const std::string& value) {
    if (!refuseNullKey(key, "write")) {
        setStringForKey(std::string(key), value);
    }
}

void UserDefault::atomically(const std::function<void()>& change) {
    std::lock_guard<std::recursive_mutex> lock(entriesLock);
    // Opening first means `change` starts from the stored entries. A commit that copied its batch
    // earlier may still be on its way to disk, but it holds none of what `change` writes.
    ensureOpen();
    change();
}

void UserDefault::flush() {
    std::lock_guard<std::mutex> lock(fileLock);
    commitUnflushed([](const std::string&) { return true; });
}

void UserDefault::flushKeys(const std::vector<std::string>& keys) {
    std::lock_guard<std::mutex> lock(fileLock);
    // Keys with nothing waiting are simply not matched; if none match, no commit is made.
    commitUnflushed([&](const std::string& key) {
        return std::find(keys.begin(), keys.end(), key) != keys.end();
    });
}

void UserDefault::commitUnflushed(const std::function<bool(const std::string&)>& wanted) {
    struct Committed {
        Entries::value_type* slot;
        StoreEntry entry;
    };
    // Holds copies of the entries, so other threads may overwrite the slots during the commit. The
    // slot pointers stay good without entriesLock because only closeFile clears the map, and it
    // needs fileLock, which is held here.
    std::vector<Committed> batch;
    KeyValueFile* target = nullptr;
    {
        std::lock_guard<std::recursive_mutex> lock(entriesLock);
        auto isWanted = [&](const Entries::value_type* written) { return wanted(written->first); };
        // Without a file the writes stay in memory (and unflushed); opening said why.
        if (!file || std::none_of(unflushed.begin(), unflushed.end(), isWanted)) {
            return;
        }
        // The new file takes over before the batch is collected, because makeFileAgain adds every
        // other entry to `unflushed`. Under flushKeys only the wanted ones go in now and the rest
        // stay queued.
        if (file->isGone() && !makeFileAgain()) {
            return;
        }
        // Usable after entriesLock is released: replacing or closing an open file requires
        // fileLock.
        target = file.get();
        for (Entries::value_type* written : unflushed) {
            if (isWanted(written)) {
                batch.push_back({written, written->second.entry});
            }
        }
    }
    std::vector<KeyValueFile::Change> changes;
    changes.reserve(batch.size());
    // Each change points into `batch`, which must therefore not grow from here on.
    for (const Committed& committed : batch) {
        changes.emplace_back(&committed.slot->first, &committed.entry);
    }
    // The disk's sync happens here, with the entries free for every other thread.
    if (!target->commit(changes)) {
        return;
    }
    std::lock_guard<std::recursive_mutex> lock(entriesLock);
    // If 5 was committed and another thread has since set 6, the slot keeps its mark and its place
    // in the queue; write does not queue a marked slot twice.
    for (const Committed& committed : batch) {
        // A write that came while committing is newer than the disk: it stays unflushed.
        if (committed.slot->second.entry == committed.entry) {
            committed.slot->second.unflushed = false;
        }
    }
    unflushed.erase(
        std::remove_if(unflushed.begin(), unflushed.end(),
                       [](const Entries::value_type* slot) { return !slot->second.unflushed; }),
        unflushed.end());
    if (unflushed.empty()) {
        unflushedSince.reset();
    }
}

bool UserDefault::hasUnflushedWrites() const {
    std::lock_guard<std::recursive_mutex> lock(entriesLock);
    return !unflushed.empty();
}

void UserDefault::openFile(const std::string& path) {
    std::lock_guard<std::mutex> lock(fileLock);
    // Held throughout, so no other thread's read opens the old file again in between.
    std::lock_guard<std::recursive_mutex> entriesGuard(entriesLock);
    // Has to run before the path changes: the old entries belong to the old file, and closing may
    // make that file again at filePath.
    closeFile();
    filePath = path;
    if (!filePath.empty()) {
        ensureOpen();
    }
}

std::string UserDefault::getFilePath() const {
    std::lock_guard<std::recursive_mutex> lock(entriesLock);
    return filePath;
}

void UserDefault::update(double now) {
    {
        // This lock ends before flush() is called. flush takes fileLock first, so holding
        // entriesLock here would reverse the lock order and could deadlock with a flush on another
        // thread.
        std::lock_guard<std::recursive_mutex> lock(entriesLock);
        if (unflushed.empty()) {
            unflushedSince.reset();
            return;
        }
        // A clock that went back (a new engine time base) restarts the wait instead of stalling.
        if (!unflushedSince || now < *unflushedSince) {
            unflushedSince = now;
            return;
        }
        // A write first seen at 10.0 is left alone at 11.9 and flushed at 12.0.
        if (now - *unflushedSince < kSelfFlushDelay) {
            return;
        }
    }
    flush();
    std::lock_guard<std::recursive_mutex> lock(entriesLock);
    if (!unflushed.empty()) {
        unflushedSince = now;  // failed: try again after another delay, not every frame
    }
}

std::optional<double> UserDefault::secondsUntilSelfFlush(double now) const {
    if (unflushed.empty()) {
        return std::nullopt;
    }
    if (!unflushedSince || now < *unflushedSince) {
        return 0.0;  // the next update starts the wait
    }
    // With the wait begun at 10.0, a call at 11.5 answers 0.5, and one at 13.0 answers 0 rather
    // than -1.
    return std::max(0.0, *unflushedSince + kSelfFlushDelay - now);
}

void UserDefault::shutdown() {
    std::lock_guard<std::mutex> lock(fileLock);
    closeFile();
}

void UserDefault::closeFile() {
    {
        // A store that was never opened has nothing to save, and returning here leaves its path
        // and its unopened state alone.
        std::lock_guard<std::recursive_mutex> lock(entriesLock);
        if (!opened) {
            return;
        }
    }
    commitUnflushed([](const std::string&) { return true; });
    std::lock_guard<std::recursive_mutex> lock(entriesLock);
    // What the commit could not save is counted in the log and then dropped with the rest of the
    // memory.
    if (!unflushed.empty()) {
        logError("key-value store '%s': %zu entries could not be saved", filePath.c_str(),
                 unflushed.size());
    }
    file.reset();
    // `unflushed` points into this map, so the two are cleared together under one lock.
    entries.clear();
    unflushed.clear();
    unflushedSince.reset();
    opened = false;
}

bool UserDefault::makeFileAgain() {
    logError("key-value store '%s' was removed while in use; writing it again", filePath.c_str());
    // The old handle is closed before the same path is opened again. Whatever the opening finds is
    // ignored, as memory holds the newer state.
    file.reset();
    KeyValueFile::Entries found;
    file = KeyValueFile::open(filePath, found);
    // The new file holds none of what the game knows, so all of it goes in with this flush.
    for (Entries::value_type& slot : entries) {
        // Slots already marked are in the queue; adding them again would commit them twice.
        if (!slot.second.unflushed) {
            slot.second.unflushed = true;
            unflushed.push_back(&slot);
        }
    }
    return file != nullptr;
}

void UserDefault::ensureOpen() {
    if (opened) {
        return;
    }
    if (filePath.empty()) {
        filePath = FileUtils::getInstance().getWritablePath() + "jellyrun.sqlite";
    }
    KeyValueFile::Entries stored;
    // When this gives no file, `opened` is still set below, so the store runs from memory and does
    // not retry the opening on each access.
    file = KeyValueFile::open(filePath, stored);
    for (auto& [key, entry] : stored) {
        entries.emplace(key, Slot{std::move(entry), false});
    }
    opened = true;
}

std::optional<StoreEntry> UserDefault::find(const std::string& key, StoreEntry::Kind kind) {
    std::lock_guard<std::recursive_mutex> lock(entriesLock);
    ensureOpen();
    auto found = entries.find(key);
    if (found == entries.end() || found->second.entry.kind != kind) {
        return std::nullopt;
    }
    // A copy, because another thread may change the slot as soon as the lock is released.
    return found->second.entry;
}

void UserDefault::write(const std::string& key, StoreEntry entry) {
    std::lock_guard<std::recursive_mutex> lock(entriesLock);
    ensureOpen();
    auto [slot, added] = entries.try_emplace(key);
    // A new slot starts as Integer 0, so without the `added` test the first write of integer 0
    // under a key would look unchanged and never reach the disk.
    if (!added && slot->second.entry == entry) {
        return;  // unchanged: nothing to flush
    }
    slot->second.entry = std::move(entry);
    if (!slot->second.unflushed) {
        slot->second.unflushed = true;
        unflushed.push_back(&*slot);
    }
}

}  // namespace engine
