/*
 * Reads fixture property lists through FileUtils, parses one built in memory, and writes one out
 * to read it back, comparing the Value trees that result. The tests at the end need no file and
 * pin down how Value converts, compares and turns into a container. FileUtils is one shared
 * instance, so the fixture points it at the test folders before each test and resets it
 * afterwards. A failed read shows as an empty or null result plus a logged error, which LogCapture
 * collects.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "ScratchFolder.h"
#include "engine/files/FileUtils.h"
#include "engine/files/PropertyList.h"
#include "support/LogCapture.h"
#include "support/TextLines.h"

namespace {

using testsupport::countLines;

using engine::FileUtils;
using engine::PropertyList;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

class PropertyListTest : public ::testing::Test {
protected:
    void SetUp() override {
        files.setResourceRoot(std::string(JELLYRUN_TEST_FIXTURES) + "/files/root");
        files.setSearchPaths({"plists", ""});
    }
    void TearDown() override {
        files.setResourceRoot("");
        files.setSearchPaths({""});
    }

    FileUtils& files = FileUtils::getInstance();
};

TEST_F(PropertyListTest, ReadsEveryKindOfValue) {
    // 9007199254740993 is 2^53 + 1, the first positive whole number a double cannot hold, so "big"
    // matches only if integers are never read by way of a double. "bytes" and "when" are compared
    // as strings.
    ValueMap expected{
        {"name", Value("Jelly & Run <3")},
        {"empty", Value("")},
        {"count", Value(-42)},
        {"big", Value(9007199254740993LL)},
        {"ratio", Value(0.75)},
        {"on", Value(true)},
        {"off", Value(false)},
        {"bytes", Value("Jelly")},
        {"when", Value("2019-07-15T08:00:00Z")},
        {"frames", Value(ValueVector{Value(ValueMap{{"frame", Value("{{0,0},{64,64}}")},
                                                    {"rotated", Value(false)}}),
                                     Value(7), Value(ValueVector{})})},
        {"nothing", Value(ValueMap{})},
    };
    ValueMap read = files.getValueMapFromFile("every_type.plist");
    EXPECT_EQ(read.size(), expected.size());
    for (const auto& [key, value] : expected) {
        // count() goes first because operator[] on a map would add the missing key and compare
        // against a null Value. Together with the equal sizes, this loop proves the maps equal and
        // names the key that differs.
        EXPECT_TRUE(read.count(key) && read[key] == value) << "key " << key;
    }
}

TEST_F(PropertyListTest, ArrayRootReadsAsAVectorAndNotAsAMap) {
    ValueVector vector = files.getValueVectorFromFile("array_root.plist");
    EXPECT_EQ(vector, (ValueVector{Value("first"), Value(2)}));

    // Asking for the wrong kind of root yields an empty container and one error line, so these two
    // calls must leave exactly two lines.
    testsupport::LogCapture capture;
    EXPECT_TRUE(files.getValueMapFromFile("array_root.plist").empty());
    EXPECT_TRUE(files.getValueVectorFromFile("every_type.plist").empty());
    std::string errors = capture.takeErrors();
    EXPECT_EQ(countLines(errors), 2) << errors;
}

TEST_F(PropertyListTest, BrokenFilesReadEmptyWithOneErrorNamingTheFile) {
    const char* broken[] = {"unclosed.plist",          "wrong_root.plist",      "bad_integer.plist",
                            "key_without_value.plist", "unknown_element.plist", "two_roots.plist",
                            "bad_data.plist",          "empty.plist",           "missing.plist"};
    for (const char* name : broken) {
        testsupport::LogCapture capture;
        ValueMap map = files.getValueMapFromFile(name);
        std::string errors = capture.takeErrors();
        EXPECT_TRUE(map.empty()) << name;
        EXPECT_EQ(countLines(errors), 1) << name << ": " << errors;
        EXPECT_NE(errors.find(name), std::string::npos) << errors;
    }
}

TEST_F(PropertyListTest, DeepNestingIsRefusedWithoutCrashing) {
    // The 100000 arrays are properly closed, so depth is the only ground for refusing this text. A
    // parser that recursed without a limit could run out of stack here.
    std::string text = "<plist>";
    for (int i = 0; i < 100000; ++i) {
        text += "<array>";
    }
    for (int i = 0; i < 100000; ++i) {
        text += "</array>";
    }
    text += "</plist>";
    testsupport::LogCapture capture;
    Value value = PropertyList::parse(text.data(), text.size(), "deep");
    std::string errors = capture.takeErrors();
    EXPECT_TRUE(value.isNull());
    EXPECT_NE(errors.find("deep"), std::string::npos) << errors;
}

TEST_F(PropertyListTest, WrittenFileReadsBackTheSameValues) {
    ScratchFolder scratch;
    // One third needs 17 significant digits to survive as text. 2.0 must be written so that it
    // reads back as a real, because Value(2) would not equal it.
    ValueMap original{
        {"text", Value("<tag> & \"quotes\" 'apostrophes' 中文")},
        {"spaces", Value("  padded  ")},
        {"empty", Value("")},
        {"min", Value(INT_MIN)},
        {"huge", Value(-9007199254740993LL)},
        {"tenth", Value(0.1)},
        {"third", Value(1.0 / 3.0)},
        {"whole", Value(2.0)},
        {"yes", Value(true)},
        {"no", Value(false)},
        {"list", Value(ValueVector{Value(1), Value("two"), Value(ValueMap{{"k", Value(3.5)}}),
                                   Value(ValueVector{})})},
        {"emptyMap", Value(ValueMap{})},
    };
    // Null entries are left out when writing, so the file is compared with the map that never had
    // "dropped". An empty string or container is not null and has to survive.
    ValueMap withNull = original;
    withNull["dropped"] = Value();

    std::string path = scratch.file("out.plist");
    ASSERT_TRUE(files.writeValueMapToFile(withNull, path));
    EXPECT_EQ(files.getValueMapFromFile(path), original);
}

// Reals are cut toward zero (7.9 gives 7, -7.9 gives -7). A string converts whole or not at all,
// so "12abc" answers the fallback and not 12. 5000000000 does not fit an int and falls back there,
// yet still reads as 5e9. Null and containers have no string form, while an empty string is
// returned as it is.
TEST(ValueTest, ReadersConvertWhereAWriterCouldHaveChosenEitherForm) {
    struct Case {
        Value value;
        int asInt;
        bool asBool;
        double asDouble;
        std::string asString;
    };
    // Fallbacks in the checks below are -1 / true / -1.5 / "?" so a conversion that silently
    // answers the default shows up.
    const Case cases[] = {
        {Value(42), 42, true, 42.0, "42"},
        {Value(0), 0, false, 0.0, "0"},
        {Value(7.9), 7, true, 7.9, "7.9"},
        {Value(-7.9), -7, true, -7.9, "-7.9"},
        {Value(0.1), 0, true, 0.1, "0.1"},
        {Value("12"), 12, true, 12.0, "12"},
        {Value("3.5"), 3, true, 3.5, "3.5"},
        {Value("0"), 0, false, 0.0, "0"},
        {Value("true"), -1, true, -1.5, "true"},
        {Value("no"), -1, false, -1.5, "no"},
        {Value("12abc"), -1, true, -1.5, "12abc"},
        {Value(""), -1, true, -1.5, ""},
        {Value(true), 1, true, 1.0, "true"},
        {Value(false), 0, false, 0.0, "false"},
        {Value(5000000000LL), -1, true, 5e9, "5000000000"},
        {Value(3e10), -1, true, 3e10, "30000000000"},
        {Value(), -1, true, -1.5, "?"},
        {Value(ValueVector{Value(1)}), -1, true, -1.5, "?"},
        {Value(ValueMap{{"a", Value(1)}}), -1, true, -1.5, "?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("value as string '" + c.value.asString("?") + "'");
        EXPECT_EQ(c.value.asInt(-1), c.asInt);
        EXPECT_EQ(c.value.asBool(true), c.asBool);
        EXPECT_DOUBLE_EQ(c.value.asDouble(-1.5), c.asDouble);
        EXPECT_EQ(c.value.asString("?"), c.asString);
    }
}

TEST(ValueTest, ContainersOfOtherValuesAreEmptyAndMutableFormsConvert) {
    const Value text("abc");
    EXPECT_TRUE(text.asValueVector().empty());
    EXPECT_TRUE(text.asValueMap().empty());
    EXPECT_TRUE(text["missing"].isNull());

    Value map(ValueMap{{"k", Value(1)}});
    EXPECT_EQ(map["k"].asInt(), 1);
    EXPECT_TRUE(map["other"].isNull());

    // On a non-const Value, asValueVector() drops the string, turns the value into an empty vector
    // and returns a reference to it, which is why the pushed 5 is still there afterwards.
    Value building("replaced");
    building.asValueVector().push_back(Value(5));
    EXPECT_EQ(building.getType(), Value::Type::Vector);
    EXPECT_EQ(building.asValueVector(), ValueVector{Value(5)});

    // The type takes part in equality, so the round-trip test above also notices a number that
    // comes back as the wrong kind.
    EXPECT_NE(Value(1), Value(1.0)) << "an integer must not equal a real";
    EXPECT_NE(Value("1"), Value(1));
}

}  // namespace
