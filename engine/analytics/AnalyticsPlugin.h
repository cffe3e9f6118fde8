#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace engine {

// One thing the game told the analytics plugin.
struct AnalyticsRecord {
    enum class Kind { Event, SessionStart, SessionStop, Call };

    Kind kind = Kind::Event;
    std::string name;  // the event, the application key of a session start, the function
    std::map<std::string, std::string> parameters;  // of an event
    std::vector<std::string> arguments;             // of a call
    double time = 0;                                // wall clock, seconds since the epoch
};

// The analytics plugin: events with an optional string map, sessions and named calls. The
// reporting back end lives on the phone's side; here every record is kept in memory for tests
// (`recordedEvents`) and, once `setLogFile` names a file, appended to it as one JSON object a
// line. The game creates one at start-up and keeps it for the whole run. Main thread only.
class AnalyticsPlugin {
public:
    AnalyticsPlugin() = default;
    ~AnalyticsPlugin();
    AnalyticsPlugin(const AnalyticsPlugin&) = delete;
    AnalyticsPlugin& operator=(const AnalyticsPlugin&) = delete;

    void startSession(const std::string& appKey);
    void stopSession();
    bool isSessionActive() const { return sessionActive; }

    void logEvent(const std::string& name);
    void logEvent(const std::string& name, const std::map<std::string, std::string>& parameters);
    // A plugin function by name ("updateOnlineConfig"); nothing answers it here.
    void callFunction(const std::string& name, const std::vector<std::string>& arguments = {});

    const std::vector<AnalyticsRecord>& recordedEvents() const { return records; }
    void clearRecordedEvents() { records.clear(); }

    // Appends later records to `path` (created when missing); "" closes the log. False with one
    // error line when the file cannot be opened (then nothing is logged to a file).
    bool setLogFile(const std::string& path);

private:
    void record(AnalyticsRecord record);

    std::vector<AnalyticsRecord> records;
    bool sessionActive = false;
    std::FILE* logFile = nullptr;
};

}  // namespace engine
