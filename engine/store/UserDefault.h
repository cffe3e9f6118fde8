#pragma once

#include <memory>
#include <string>

namespace engine {

class KeyValueFile;

// The persistent key-value store: typed entries with defaults, written to one SQLite file in the
// writable folder. Writes are buffered until `flush()`, which commits all of them in one
// transaction (a crash leaves the old or the new state, never a mix). The store also flushes by
// itself when the app goes to the background, when it quits, and a few seconds after an
// unflushed write (`update`, called by the director every frame). Main thread only.
class UserDefault {
public:
    static UserDefault& getInstance();

    bool getBoolForKey(const char* key, bool defaultValue = false);
    int getIntegerForKey(const char* key, int defaultValue = 0);
    std::string getStringForKey(const char* key, const std::string& defaultValue = "");

    void setBoolForKey(const char* key, bool value);
    void setIntegerForKey(const char* key, int value);
    void setStringForKey(const char* key, const std::string& value);

    void flush();
    bool hasUnflushedWrites() const;

    // Opens the store file at `path`, closing the current one (after flushing it). A file that
    // cannot be opened or is corrupt is moved aside with an error line; the store then starts
    // empty.
    void openFile(const std::string& path);
    const std::string& getFilePath() const;

    // Self-flushing: call once a frame with the engine time in seconds.
    void update(double now);
    void onEnterBackground() { flush(); }

private:
    UserDefault();
    ~UserDefault();
    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

    std::unique_ptr<KeyValueFile> file;
};

}  // namespace engine
