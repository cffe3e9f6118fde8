/*
 * Turns session, event and call reports into records that share one path. Each public call builds
 * a record with a placeholder time and hands it to record(), which stamps the clock, writes a JSON
 * line if a log file is open, and stores the record in memory. The helpers build that line with
 * Jansson and make sure the text can be encoded.
 */
#include "engine/analytics/AnalyticsPlugin.h"

#include <jansson.h>

#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/platform/Platform.h"

namespace engine {

namespace {

const char* kindName(AnalyticsRecord::Kind kind) {
    switch (kind) {
        case AnalyticsRecord::Kind::Event:
            return "event";
        case AnalyticsRecord::Kind::SessionStart:
            return "sessionStart";
        case AnalyticsRecord::Kind::SessionStop:
            return "sessionStop";
        case AnalyticsRecord::Kind::Call:
            return "call";
    }
    // Reached only by a value outside the enumeration.
    return "event";
}

// JSON strings must be UTF-8 (and keys end at a NUL); text that is not still gets logged, with
// '?' for its bad bytes, rather than dropped.
std::string printable(const std::string& text) {
    // Jansson returns null for text that is not valid UTF-8. It accepts a NUL given with a length,
    // so that is tested apart: json_string() would cut the text there.
    json_t* probe = json_stringn(text.data(), text.size());
    bool valid = probe != nullptr && text.find('\0') == std::string::npos;
    json_decref(probe);
    if (valid) {
        return text;
    }
    std::string ascii = text;
    for (char& c : ascii) {
        if (static_cast<unsigned char>(c) >= 0x80 || c == '\0') {
            c = '?';
        }
    }
    return ascii;
}

json_t* jsonText(const std::string& text) {
    return json_string(printable(text).c_str());
}

// The _new calls hand their values over to the container, so releasing the root object at the end
// frees the whole tree.
std::string jsonLine(const AnalyticsRecord& record) {
    json_t* object = json_object();
    json_object_set_new(object, "time", json_real(record.time));
    json_object_set_new(object, "kind", json_string(kindName(record.kind)));
    json_object_set_new(object, "name", jsonText(record.name));
    if (record.kind == AnalyticsRecord::Kind::Event) {
        json_t* parameters = json_object();
        for (const auto& [key, value] : record.parameters) {
            // Keys that become the same printable text share one entry, and the last in map order
            // wins.
            json_object_set_new(parameters, printable(key).c_str(), jsonText(value));
        }
        json_object_set_new(object, "params", parameters);
    }
    if (record.kind == AnalyticsRecord::Kind::Call) {
        json_t* arguments = json_array();
        for (const std::string& argument : record.arguments) {
            json_array_append_new(arguments, jsonText(argument));
        }
        json_object_set_new(object, "args", arguments);
    }
    // Compact output keeps a record on one line, since line breaks inside strings are escaped.
    // Seventeen digits are enough to restore a double exactly.
    char* text = json_dumps(object, JSON_COMPACT | JSON_SORT_KEYS | JSON_REAL_PRECISION(17));
    // The dump is null on failure, which gives an empty line; otherwise the caller owns the text
    // and must free it.
    std::string line = text ? text : "";
    std::free(text);
    json_decref(object);
    return line;
}

}  // namespace

AnalyticsPlugin::~AnalyticsPlugin() {
    setLogFile("");
}

void AnalyticsPlugin::startSession(const std::string& appKey) {
    sessionActive = true;
    record(AnalyticsRecord{AnalyticsRecord::Kind::SessionStart, appKey, {}, {}, 0});
}

void AnalyticsPlugin::stopSession() {
    sessionActive = false;
    record(AnalyticsRecord{AnalyticsRecord::Kind::SessionStop, "", {}, {}, 0});
}

void AnalyticsPlugin::logEvent(const std::string& name) {
    logEvent(name, {});
}

void AnalyticsPlugin::logEvent(const std::string& name,
                               const std::map<std::string, std::string>& parameters) {
    record(AnalyticsRecord{AnalyticsRecord::Kind::Event, name, parameters, {}, 0});
}

void AnalyticsPlugin::callFunction(const std::string& name,
                                   const std::vector<std::string>& arguments) {
    record(AnalyticsRecord{AnalyticsRecord::Kind::Call, name, {}, arguments, 0});
}

// Closes the current file first, so a failed open leaves file logging off rather than going on
// with the old file.
bool AnalyticsPlugin::setLogFile(const std::string& path) {
    if (logFile != nullptr) {
        std::fclose(logFile);
        logFile = nullptr;
    }
    if (path.empty()) {
        return true;
    }
    logFile = std::fopen(path.c_str(), "a");
    if (logFile == nullptr) {
        logError("analytics: cannot open the log file '%s'", path.c_str());
        return false;
    }
    return true;
}

// Takes its own copy, which it can stamp and then move into the list. A failed write is reported,
// but the record is still kept in memory and the file stays open for the next one.
void AnalyticsPlugin::record(AnalyticsRecord entry) {
    entry.time = platform::wallClock();
    if (logFile != nullptr) {
        std::string line = jsonLine(entry);
        // Flushed per line, so a crash loses no event that was logged before it.
        if (std::fprintf(logFile, "%s\n", line.c_str()) < 0 || std::fflush(logFile) != 0) {
            logError("analytics: writing the log file failed");
        }
    }
    records.push_back(std::move(entry));
}

}  // namespace engine
