/*
 * Logs through the analytics plugin and checks that each call turns up in order, stamped with the
 * wall clock, both in the in-memory list and, once a log file is set, as JSON lines. The fixture
 * feeds the plugin a clock the tests move by hand, and a scratch folder holds the files. Log tests
 * read the file back while a plugin still has it open, so a record must have reached the disk by
 * the time its call returns.
 */
#include <gtest/gtest.h>
#include <jansson.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "../files/ScratchFolder.h"
#include "engine/analytics/AnalyticsPlugin.h"
#include "engine/platform/Platform.h"
#include "support/LogCapture.h"

namespace {

using engine::AnalyticsPlugin;
using engine::AnalyticsRecord;

// getline drops the line ends, so a raw line break inside a record would show up as an extra line.
// A file that can't be opened gives an empty vector, which the callers' size checks catch.
std::vector<std::string> linesOf(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// A parsed log line; the test fails when a line is not one JSON object.
class JsonLine {
public:
    // json_loads gives null on malformed text. The failure is noted but the test goes on, which
    // works because the jansson getters below accept a null root.
    explicit JsonLine(const std::string& line) : root(json_loads(line.c_str(), 0, nullptr)) {
        EXPECT_TRUE(json_is_object(root)) << line;
    }
    ~JsonLine() { json_decref(root); }
    // Each object owns the one reference json_loads returned; a copy would release it twice.
    JsonLine(const JsonLine&) = delete;
    JsonLine& operator=(const JsonLine&) = delete;

    // The fallback text tells an absent key or a non-string value from an empty string, and avoids
    // building a std::string from null.
    std::string text(const char* key) const {
        const char* value = json_string_value(json_object_get(root, key));
        return value ? value : "(missing)";
    }
    std::string text(const char* object, const char* key) const {
        const char* value = json_string_value(json_object_get(json_object_get(root, object), key));
        return value ? value : "(missing)";
    }
    // Counts the elements of an array or the keys of an object; an absent key or any other type
    // counts as 0.
    std::size_t size(const char* key) const {
        json_t* value = json_object_get(root, key);
        return json_is_array(value) ? json_array_size(value) : json_object_size(value);
    }
    double number(const char* key) const { return json_number_value(json_object_get(root, key)); }
    // A borrowed reference: it lives only as long as this JsonLine, and the caller must not
    // release it.
    json_t* get(const char* key) const { return json_object_get(root, key); }

private:
    json_t* root;
};

class AnalyticsPluginTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::platform::Hooks hooks;
        // The hook reads the field at the time of the call, so a test advances time just by
        // changing `clock`.
        hooks.wallClock = [this] { return clock; };
        engine::platform::setHooks(hooks);
    }
    // The hook captures `this`, so it has to go before the fixture is destroyed.
    void TearDown() override { engine::platform::resetHooks(); }

    // A half second is exact in a double, so the expected times can be compared without a
    // tolerance.
    double clock = 1700000000.5;
    ScratchFolder scratch;
};

TEST_F(AnalyticsPluginTest, RecordsEverythingInOrderWithItsTime) {
    AnalyticsPlugin plugin;
    plugin.startSession("");
    EXPECT_TRUE(plugin.isSessionActive());
    plugin.logEvent("onPauseClicked");
    // Moves the clock between two events: the first must keep 1700000000.5 and the second get
    // 1700000002.5, so the time is taken when each is logged, not when the session starts.
    clock += 2;
    plugin.logEvent("game_finish_score_12",
                    {{"__ct__", "3400"}, {"succ", "true"}, {"step", "17"}, {"star", "2"}});
    plugin.callFunction("updateOnlineConfig");
    plugin.stopSession();
    EXPECT_FALSE(plugin.isSessionActive());

    const auto& records = plugin.recordedEvents();
    // Stops the test here on a wrong count, as the indexing below would run past the end.
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[0].kind, AnalyticsRecord::Kind::SessionStart);
    EXPECT_EQ(records[1].kind, AnalyticsRecord::Kind::Event);
    EXPECT_EQ(records[1].name, "onPauseClicked");
    EXPECT_TRUE(records[1].parameters.empty());
    EXPECT_DOUBLE_EQ(records[1].time, 1700000000.5);
    EXPECT_EQ(records[2].name, "game_finish_score_12");
    EXPECT_EQ(records[2].parameters,
              (std::map<std::string, std::string>{
                  {"__ct__", "3400"}, {"succ", "true"}, {"step", "17"}, {"star", "2"}}));
    EXPECT_DOUBLE_EQ(records[2].time, 1700000002.5);
    EXPECT_EQ(records[3].kind, AnalyticsRecord::Kind::Call);
    EXPECT_EQ(records[3].name, "updateOnlineConfig");
    EXPECT_EQ(records[4].kind, AnalyticsRecord::Kind::SessionStop);

    plugin.clearRecordedEvents();
    EXPECT_TRUE(plugin.recordedEvents().empty());
}

TEST_F(AnalyticsPluginTest, LogFileGetsOneJsonObjectPerLine) {
    const std::string path = scratch.file("analytics.jsonl");
    AnalyticsPlugin plugin;
    plugin.logEvent("before the log");  // only in memory
    ASSERT_TRUE(plugin.setLogFile(path));
    plugin.startSession("app-key");
    plugin.logEvent("initStage", {{"level", "3"}});
    // Covers text outside ASCII plus a quote and a line break, which must be escaped: written raw,
    // the break would split this record and make six lines out of five.
    plugin.logEvent("关卡分享", {{"type", "破纪录"}, {"quote\"d", "line\nbreak"}});
    plugin.callFunction("share", {"a", "b"});
    plugin.stopSession();

    std::vector<std::string> lines = linesOf(path);
    // Only the five calls made since setLogFile count; the event logged before it is not written
    // afterwards.
    ASSERT_EQ(lines.size(), 5u);
    {
        JsonLine line(lines[0]);
        EXPECT_EQ(line.text("kind"), "sessionStart");
        EXPECT_EQ(line.text("name"), "app-key");
        EXPECT_DOUBLE_EQ(line.number("time"), 1700000000.5);
    }
    {
        JsonLine line(lines[1]);
        EXPECT_EQ(line.text("kind"), "event");
        EXPECT_EQ(line.text("name"), "initStage");
        EXPECT_EQ(line.text("params", "level"), "3");
        EXPECT_EQ(line.size("params"), 1u);
    }
    {
        JsonLine line(lines[2]);
        EXPECT_EQ(line.text("name"), "关卡分享");
        EXPECT_EQ(line.text("params", "type"), "破纪录");
        EXPECT_EQ(line.text("params", "quote\"d"), "line\nbreak");
    }
    {
        JsonLine line(lines[3]);
        EXPECT_EQ(line.text("kind"), "call");
        EXPECT_EQ(line.size("args"), 2u);
        EXPECT_STREQ(json_string_value(json_array_get(line.get("args"), 1)), "b");
    }
    EXPECT_EQ(JsonLine(lines[4]).text("kind"), "sessionStop");

    // An empty path ends the file logging and still reports success.
    ASSERT_TRUE(plugin.setLogFile(""));
    plugin.logEvent("after the log");
    EXPECT_EQ(linesOf(path).size(), 5u);
    // Memory holds all seven: one before the log, five during it and one after.
    EXPECT_EQ(plugin.recordedEvents().size(), 7u);
}

TEST_F(AnalyticsPluginTest, LogFileIsAppendedToAcrossRuns) {
    const std::string path = scratch.file("analytics.jsonl");
    {
        // The inner scope destroys the first plugin before the second opens the same path, like
        // two runs of the game.
        AnalyticsPlugin first;
        ASSERT_TRUE(first.setLogFile(path));
        first.logEvent("first run");
    }
    AnalyticsPlugin second;
    ASSERT_TRUE(second.setLogFile(path));
    second.logEvent("second run");
    std::vector<std::string> lines = linesOf(path);
    // Two lines mean that opening the file again did not truncate it.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(JsonLine(lines[0]).text("name"), "first run");
    EXPECT_EQ(JsonLine(lines[1]).text("name"), "second run");
}

TEST_F(AnalyticsPluginTest, TextThatIsNotUtf8IsStillLogged) {
    const std::string path = scratch.file("analytics.jsonl");
    AnalyticsPlugin plugin;
    ASSERT_TRUE(plugin.setLogFile(path));
    // The bytes ff and fe never occur in valid UTF-8. The explicit length 4 keeps the zero byte
    // inside the key, which would otherwise end at "k". In the file each of the three becomes one
    // question mark.
    plugin.logEvent("bad\xff name", {{std::string("k\0ey", 4), "v\xfe"}});
    std::vector<std::string> lines = linesOf(path);
    ASSERT_EQ(lines.size(), 1u);
    JsonLine line(lines[0]);
    EXPECT_EQ(line.text("name"), "bad? name");
    EXPECT_EQ(line.text("params", "k?ey"), "v?");
    EXPECT_EQ(plugin.recordedEvents()[0].name, "bad\xff name") << "memory keeps the exact text";
}

TEST_F(AnalyticsPluginTest, UnopenableLogFileIsRefusedWithOneError) {
    AnalyticsPlugin plugin;
    testsupport::LogCapture capture;
    // The parent folders don't exist, so the open fails; the error must name the path.
    EXPECT_FALSE(plugin.setLogFile(scratch.file("missing/folder/log.jsonl")));
    std::string errors = capture.takeErrors();
    EXPECT_NE(errors.find("missing/folder/log.jsonl"), std::string::npos) << errors;
    // A refused file leaves the recording in memory working.
    plugin.logEvent("still recorded");
    EXPECT_EQ(plugin.recordedEvents().size(), 1u);
}

}  // namespace
