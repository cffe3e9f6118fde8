#include "engine/store/UserDefault.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/store/KeyValueFile.h"

namespace engine {

UserDefault& UserDefault::getInstance() {
    // Destroyed at exit, which flushes: the last writes of a run that quits without shutdown()
    // still reach the disk.
    static UserDefault instance;
    return instance;
}

UserDefault::UserDefault() = default;

UserDefault::~UserDefault() {
    shutdown();
}

bool UserDefault::getBoolForKey(const char* key, bool defaultValue) {
    const StoreEntry* entry = find(key, StoreEntry::Kind::Boolean);
    return entry ? entry->number != 0 : defaultValue;
}

int UserDefault::getIntegerForKey(const char* key, int defaultValue) {
    const StoreEntry* entry = find(key, StoreEntry::Kind::Integer);
    return entry ? static_cast<int>(entry->number) : defaultValue;
}

std::string UserDefault::getStringForKey(const char* key, const std::string& defaultValue) {
    const StoreEntry* entry = find(key, StoreEntry::Kind::String);
    return entry ? entry->text : defaultValue;
}

void UserDefault::setBoolForKey(const char* key, bool value) {
    write(key, StoreEntry{StoreEntry::Kind::Boolean, value ? 1 : 0, ""});
}

void UserDefault::setIntegerForKey(const char* key, int value) {
    write(key, StoreEntry{StoreEntry::Kind::Integer, value, ""});
}

void UserDefault::setStringForKey(const char* key, const std::string& value) {
    write(key, StoreEntry{StoreEntry::Kind::String, 0, value});
}

void UserDefault::flush() {
    if (unflushed.empty() || !file) {
        // Without a file the writes stay in memory (and unflushed); opening said why.
        return;
    }
    if (file->isGone() && !makeFileAgain()) {
        return;
    }
    std::vector<KeyValueFile::Change> changes;
    changes.reserve(unflushed.size());
    for (Entries::value_type* written : unflushed) {
        changes.emplace_back(&written->first, &written->second.entry);
    }
    if (file->commit(changes)) {
        for (Entries::value_type* written : unflushed) {
            written->second.unflushed = false;
        }
        unflushed.clear();
        unflushedSince.reset();
    }
}

bool UserDefault::hasUnflushedWrites() const {
    return !unflushed.empty();
}

void UserDefault::openFile(const std::string& path) {
    shutdown();
    filePath = path;
    if (!filePath.empty()) {
        ensureOpen();
    }
}

const std::string& UserDefault::getFilePath() const {
    return filePath;
}

void UserDefault::update(double now) {
    if (unflushed.empty()) {
        unflushedSince.reset();
        return;
    }
    // A clock that went back (a new engine time base) restarts the wait instead of stalling it.
    if (!unflushedSince || now < *unflushedSince) {
        unflushedSince = now;
        return;
    }
    if (now - *unflushedSince >= kSelfFlushDelay) {
        flush();
        if (!unflushed.empty()) {
            unflushedSince = now;  // failed: try again after another delay, not every frame
        }
    }
}

std::optional<double> UserDefault::secondsUntilSelfFlush(double now) const {
    if (unflushed.empty()) {
        return std::nullopt;
    }
    if (!unflushedSince || now < *unflushedSince) {
        return 0.0;  // the next update starts the wait
    }
    return std::max(0.0, *unflushedSince + kSelfFlushDelay - now);
}

void UserDefault::shutdown() {
    if (!opened) {
        return;
    }
    flush();
    if (!unflushed.empty()) {
        logError("key-value store '%s': %zu entries could not be saved", filePath.c_str(),
                 unflushed.size());
    }
    file.reset();
    entries.clear();
    unflushed.clear();
    unflushedSince.reset();
    opened = false;
}

bool UserDefault::makeFileAgain() {
    logError("key-value store '%s' was removed while in use; writing it again", filePath.c_str());
    file.reset();
    KeyValueFile::Entries found;
    file = KeyValueFile::open(filePath, found);
    // The new file holds none of what the game knows, so all of it goes in with this flush.
    for (Entries::value_type& slot : entries) {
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
    file = KeyValueFile::open(filePath, stored);
    for (auto& [key, entry] : stored) {
        entries.emplace(key, Slot{std::move(entry), false});
    }
    opened = true;
}

const StoreEntry* UserDefault::find(const char* key, StoreEntry::Kind kind) {
    if (key == nullptr) {
        logError("key-value store: read with a null key");
        return nullptr;
    }
    ensureOpen();
    auto found = entries.find(key);
    return found != entries.end() && found->second.entry.kind == kind ? &found->second.entry
                                                                      : nullptr;
}

void UserDefault::write(const char* key, StoreEntry entry) {
    if (key == nullptr) {
        logError("key-value store: write with a null key");
        return;
    }
    ensureOpen();
    auto [slot, added] = entries.try_emplace(key);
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
