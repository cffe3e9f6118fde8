/*
 * Checks how the XML level table becomes `LevelItem` rows: their order, number parsing, marks for
 * missing fields, error logging and the stars a score earns. Most tests pick a resource folder
 * with `useRoot`, let `initLevels` fill the table held by the process-wide record, and then
 * inspect the rows. Because that table outlives a test, the fixture clears it on both sides. The
 * decimal and star tests work on local objects and leave the record's table alone.
 */
#include "passmode/LevelTable.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/files/FileUtils.h"
#include "passmode/LevelLayer.h"
#include "passmode/PassGameData.h"
#include "support/LogCapture.h"

namespace {

using passmode::LevelItem;
using passmode::LevelTable;

// The record's table read from a test resource root, emptied before and after each test.
class LevelTableTest : public ::testing::Test {
protected:
    void SetUp() override { table().clear(); }
    void TearDown() override {
        table().clear();
        engine::FileUtils::getInstance().setResourceRoot("");
    }

    static LevelTable& table() { return passmode::PassGameData::getInstance()->getLevelTable(); }

    // Has to run before `initLevels`, which looks for the table under the root that is set at that
    // moment.
    static void useRoot(const std::string& folder) {
        engine::FileUtils::getInstance().setResourceRoot(std::string(JELLYRUN_TEST_FIXTURES) + "/" +
                                                         folder);
    }

    // What initLevels logs as errors.
    static std::string initLevelsErrors() {
        // The capture must exist before the load starts, or the load's messages would be missed.
        testsupport::LogCapture capture;
        passmode::LevelLayer::initLevels();
        return capture.takeErrors();
    }

    // Counts newline characters, so a message without a final newline would count as 0 lines.
    static int lineCount(const std::string& text) {
        int lines = 0;
        for (char c : text) {
            lines += c == '\n' ? 1 : 0;
        }
        return lines;
    }
};

TEST_F(LevelTableTest, EveryChildOfTheRootIsARowInDocumentOrder) {
    useRoot("leveltable");
    EXPECT_EQ(initLevelsErrors(), "");
    ASSERT_EQ(table().size(), 3u);
    // Three rows occupy indexes 0 to 2, so asking for level 3 yields null.
    ASSERT_EQ(passmode::PassGameData::getInstance()->getLevelItem(3), nullptr);

    const LevelItem& first = *table().at(0);
    EXPECT_EQ(first.stageType, 1) << "no stagetype element";
    EXPECT_EQ(first.targetText, nullptr) << "no target element";
    EXPECT_EQ(first.missingFields, 0u);

    const LevelItem& level = *passmode::PassGameData::getInstance()->getLevelItem(1);
    EXPECT_EQ(level.stageid, 1);
    EXPECT_EQ(level.move, 25);
    EXPECT_EQ(level.onestar, 1000);
    EXPECT_EQ(level.twostar, 2000);
    EXPECT_EQ(level.threestar, 3000);
    EXPECT_STREQ(level.targetText, "1,30,2");
    EXPECT_STREQ(level.candyText, "1,2,3,4") << "entities are processed";
    EXPECT_EQ(level.stageType, 2);
    EXPECT_EQ(level.missingFields, 0u);
}

TEST_F(LevelTableTest, NumbersReadTheirLeadingDigitsAndMissingOnesAreMarked) {
    useRoot("leveltable");
    passmode::LevelLayer::initLevels();
    const LevelItem& row = *table().at(2);
    EXPECT_EQ(row.stageid, 7);
    EXPECT_EQ(row.move, -3);
    EXPECT_EQ(row.onestar, 500);
    EXPECT_EQ(row.twostar, 0) << "text without digits";
    EXPECT_EQ(row.threestar, 0);
    // Both `twostar` and `threestar` read 0, but only the absent element sets a bit. The mask is
    // what tells a missing field from one whose text has no digits.
    EXPECT_EQ(row.missingFields, unsigned{LevelItem::kThreeStar});
    EXPECT_STREQ(row.candyText, " 1, 2 ") << "whitespace is kept";
}

TEST_F(LevelTableTest, DecimalReadingSaturatesInsteadOfWrapping) {
    struct Case {
        const char* text;
        int value;
    };
    // Leading whitespace and one sign are accepted, then digits up to the first other character:
    // "12ab3" gives 12. A sign must touch its digits, so "- 5" gives 0. Values beyond the int
    // range stop at its nearer end.
    const Case cases[] = {
        {"42", 42},
        {"  \t-8", -8},
        {"+0012", 12},
        {"12ab3", 12},
        {"- 5", 0},
        {"", 0},
        {"99999999999", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-99999999999", INT_MIN},
    };
    for (const Case& c : cases) {
        LevelTable local;
        ASSERT_TRUE(local.readText(std::string("<t><r><stageid>") + c.text + "</stageid></r></t>",
                                   "inline"));
        EXPECT_EQ(local.at(0)->stageid, c.value) << '"' << c.text << '"';
    }
}

TEST_F(LevelTableTest, TheTableIsReadOnceForTheProcess) {
    useRoot("leveltable");
    passmode::LevelLayer::initLevels();
    const LevelItem* first = table().at(1);
    // The second folder holds a malformed table, so another read would log an error. No error and
    // an unchanged row pointer show that a filled table is kept.
    useRoot("leveltable-broken");
    EXPECT_EQ(initLevelsErrors(), "");
    EXPECT_EQ(table().size(), 3u);
    EXPECT_EQ(table().at(1), first);
}

TEST_F(LevelTableTest, AMissingOrMalformedTableLogsOneLineAndStaysEmpty) {
    struct Case {
        const char* root;
        const char* says;
    };
    const Case cases[] = {{"tilemap", "missing"}, {"leveltable-broken", "malformed"}};
    // Nothing clears the table between the cases: the failed first load leaves it empty, so the
    // second `initLevels` reads again.
    for (const Case& c : cases) {
        useRoot(c.root);
        std::string errors = initLevelsErrors();
        EXPECT_EQ(lineCount(errors), 1) << errors;
        EXPECT_NE(errors.find("share/stage.xml"), std::string::npos) << errors;
        EXPECT_NE(errors.find(c.says), std::string::npos) << errors;
        EXPECT_TRUE(table().empty()) << c.root;
    }
}

TEST_F(LevelTableTest, StarsFollowTheFirstThresholdThatHolds) {
    LevelItem ascending;
    ascending.onestar = 100;
    ascending.twostar = 200;
    ascending.threestar = 300;
    LevelItem descending;
    descending.onestar = 300;
    descending.twostar = 200;
    descending.threestar = 100;
    struct Case {
        const LevelItem& row;
        int best;
        int stars;
    };
    // Thresholds are inclusive and the highest is tried first: 300 meets all three ascending ones
    // and earns 3 stars. In the descending row, 150 misses 300 and 200 but reaches `threestar` at
    // 100, which still gives 3.
    const Case cases[] = {
        {ascending, 0, 0},   {ascending, 99, 0},  {ascending, 100, 1},  {ascending, 200, 2},
        {ascending, 299, 2}, {ascending, 300, 3}, {descending, 150, 3}, {descending, 99, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.row.starsForScore(c.best), c.stars) << "best " << c.best;
    }
}

}  // namespace
