/*
 * Writes small level files with the level generator's own text writers, damages them in one place,
 * and checks which problem the level rules report. The files go into a scratch folder that becomes
 * the engine's resource root, so the root must be set before anything is read. Most tests start
 * from one fair design, edit it or the text made from it, and compare the problem's file, field,
 * message and whether it blocks play. The last two cover the whole content, first through a direct
 * call and then through the separate checker program and its exit status.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/files/FileUtils.h"
#include "passmode/LevelCheck.h"
#include "passmode/LevelTable.h"
#include "tools/levelcheck/LevelChecker.h"
#include "tools/levelgen/LevelFiles.h"

// The level rules over a table of broken files, one fault each, written into a scratch resource
// root and read back through the engine's files as the game and the checker read them.
namespace {

namespace fs = std::filesystem;
namespace tiles = passmode::maptiles;
using levelgen::LevelDesign;

// A fair level 1: a full board, producers on top, an exit under column 4 with a fruit above it.
LevelDesign fairLevel() {
    LevelDesign design;
    design.level = 1;
    for (int row = 0; row < levelgen::kSize; ++row) {
        for (int x = 0; x < levelgen::kSize; ++x) {
            design.title[row][x] = tiles::kLightSquare;
        }
    }
    // Row 0 is the top and row 8 the bottom, so pieces enter at row 0 and the exit is at column 4,
    // row 8.
    for (int x = 0; x < levelgen::kSize; ++x) {
        design.start[0][x] = tiles::kProducer;
        design.start[8][x] = x == 4 ? tiles::kExit : tiles::kBottom;
    }
    // Row 1 of the exit's column: the fruit can fall straight down to row 8.
    design.block[1][4] = tiles::kFruitFirst;
    design.ice[5][5] = tiles::kLock;
    // Some faults search the written table for this design's exact text, such as the 20 moves, the
    // candy list 1,2,3 and the target 1101,1. Changing these values means changing those search
    // strings too.
    design.moves = 20;
    design.candyTypes = {1, 2, 3};
    // Pairs of type and count, each backed by the design: 1101 by the one fruit, 1201 by the lock
    // in the ice layer, and 2 by the candy list. Taking one of those away makes its target a
    // fault.
    design.targets = {{1101, 1}, {1201, 0}, {2, 15}};
    design.oneStar = 100;
    design.twoStar = 200;
    design.threeStar = 300;
    return design;
}

// One way to break the fair level, with what the first reported problem must then say.
struct Fault {
    const char* name;
    // Runs on a fresh fair design before the files are written, so no fault carries over into the
    // next.
    std::function<void(LevelDesign&)> editDesign;
    // Applied to the table's text after it is written: {from, to}.
    std::pair<std::string, std::string> editTable;
    const char* file;
    const char* field;
    // Only a part of the message is matched, while file and field must be equal.
    const char* says;
    // True where the level cannot be played, as with a missing map; false where it could start but
    // is unfair or inconsistent, as with star scores out of order.
    bool blocksPlay;
};

// Gives each test its own resource root. The engine's file access is a single shared instance that
// outlives the test, so TearDown takes the root back before deleting the folder.
class LevelCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/jellyrun-levelcheck-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        fs::create_directories(root + "/share/map");
        // Written once because it does not depend on the design; a test that needs another tileset
        // overwrites it.
        write("share/map/board.tsx", levelgen::tilesetText());
        engine::FileUtils::getInstance().setResourceRoot(root);
    }
    void TearDown() override {
        engine::FileUtils::getInstance().setResourceRoot("");
        fs::remove_all(root);
    }

    void write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is complete on disk
        // before the checker opens it. The folder must already exist.
        std::ofstream(root + "/" + name, std::ios::binary) << text;
    }

    // Writes the table (row 0 and the level) and the level's map.
    void writeLevel(const LevelDesign& design,
                    const std::pair<std::string, std::string>& tableEdit = {}) {
        // A row's position has to match its stage id, so a filler row for level 0 puts level 1 at
        // position 1.
        LevelDesign unused = fairLevel();
        unused.level = 0;
        std::string table = levelgen::stageTableText({unused, design});
        if (!tableEdit.first.empty()) {
            // The search starts at level 1's stage id because the filler row holds the same texts;
            // from the beginning, the edit would land in row 0 and leave level 1 fair.
            std::size_t at = table.find(tableEdit.first, table.find("<stageid>1<"));
            ASSERT_NE(at, std::string::npos) << tableEdit.first;
            table.replace(at, tableEdit.first.size(), tableEdit.second);
        }
        write("share/stage.xml", table);
        write("share/map/m1.tmx", levelgen::mapText(design));
    }

    // Reads the table anew on every call, so it sees the files as last written. Even a table with
    // a broken field must still be readable, as the fault is for checkLevel to report.
    passmode::LevelProblems checkLevelOne() {
        passmode::LevelTable table;
        EXPECT_TRUE(table.readFile("share/stage.xml"));
        return passmode::checkLevel(table, 1);
    }

    static std::string listed(const passmode::LevelProblems& problems) {
        std::string text;
        for (const passmode::LevelProblem& problem : problems) {
            text += problem.describe() + "\n";
        }
        return text;
    }

    std::string root;
};

TEST_F(LevelCheckTest, AFairLevelHasNoProblem) {
    LevelDesign design = fairLevel();
    // A preset that names neither key leaves its cell empty; a locked sleeping candy is a candy.
    design.candy[3][3] = levelgen::kEmptyCellTile;
    design.candy[2][2] = levelgen::kSleepTileFirst + 3;
    design.ice[2][2] = tiles::kLock;
    writeLevel(design);
    passmode::LevelProblems problems = checkLevelOne();
    EXPECT_TRUE(problems.empty()) << listed(problems);
    passmode::LevelTable table;
    ASSERT_TRUE(table.readFile("share/stage.xml"));
    EXPECT_TRUE(passmode::isLevelPlayable(table, 1));
}

TEST_F(LevelCheckTest, EachBrokenFileIsNamedWithItsLevelAndField) {
    const char* kTable = "share/stage.xml";
    const char* kMap = "share/map/m1.tmx";
    // For faults that are made in the written text and leave the design as it is.
    auto none = [](LevelDesign&) {};
    const Fault faults[] = {
        {"required number missing", none, {"<move>20</move>", ""}, kTable, "move", "missing", true},
        {"stage id off its position",
         none,
         {"<stageid>1<", "<stageid>5<"},
         kTable,
         "stageid",
         "position",
         false},
        {"no moves", [](LevelDesign& d) { d.moves = 0; }, {}, kTable, "move", "0 moves", false},
        {"stars descending",
         [](LevelDesign& d) { d.oneStar = 300, d.threeStar = 100; },
         {},
         kTable,
         "onestar",
         "ascend",
         false},
        {"no candy text", none, {"<candy>1,2,3</candy>", ""}, kTable, "candy", "missing", true},
        {"candy type 7",
         [](LevelDesign& d) {
             // The list also loses type 2, which the target 2,15 names. Only the first problem is
             // compared, so the one about type 7 has to come first.
             d.candyTypes = {1, 7};
         },
         {},
         kTable,
         "candy",
         "holds 7",
         true},
        {"empty candy item",
         none,
         {"<candy>1,2,3<", "<candy>1,,3<"},
         kTable,
         "candy",
         "holds 0",
         true},
        {"target without count",
         none,
         {"<target>1101,1,", "<target>1101,"},
         kTable,
         "target",
         "without a count",
         false},
        {"target nothing counts",
         [](LevelDesign& d) {
             d.targets.push_back({1008, 3});
         },
         {},
         kTable,
         "target",
         "no piece ever counts",
         false},
        {"candy target not produced",
         [](LevelDesign& d) {
             // The fair level's candies are 1, 2 and 3, so ten of type 5 could never be collected.
             d.targets.push_back({5, 10});
         },
         {},
         kTable,
         "target",
         "no piece of that type",
         false},
        {"more fruit than the map",
         [](LevelDesign& d) { d.targets[0].second = 3; },
         {},
         kTable,
         "target",
         "only 1",
         false},
        {"lock target without locks",
         [](LevelDesign& d) { d.ice = {}; },
         {},
         kTable,
         "target",
         "1201,0: the level has no piece",
         false},
        {"no start layer", none, {}, kMap, "layer \"start\"", "missing", true},
        {"title layer of 8 columns", none, {}, kMap, "layer \"title\"", "not 9 x 9", true},
        {"map of 9 x 8", none, {}, kMap, "size", "9 x 8", true},
        {"malformed map", none, {}, kMap, "file", "XML", true},
        {"missing map", none, {}, kMap, "file", "not found", true},
        {"unknown block",
         [](LevelDesign& d) { d.block[4][4] = 8; },
         {},
         kMap,
         "layer \"block\"",
         "GID 8 is no block at column 4, row 4",
         false},
        {"unknown mark",
         [](LevelDesign& d) { d.start[4][4] = 57; },
         {},
         kMap,
         "layer \"start\"",
         "GID 57",
         false},
        {"block off the board",
         [](LevelDesign& d) {
             // Title 0 takes the cell off the board, so the block's place is at fault.
             d.title[4][0] = 0;
             d.block[4][0] = 5;
         },
         {},
         kMap,
         "layer \"block\"",
         "off the board at column 0, row 4",
         false},
        {"ice on a block",
         [](LevelDesign& d) {
             // The block takes up the cell, which leaves the lock no candy to hold.
             d.block[6][6] = 6;
             d.ice[6][6] = tiles::kLock;
         },
         {},
         kMap,
         "layer \"ice\"",
         "no candy at column 6, row 6",
         false},
        {"ice off the board",
         [](LevelDesign& d) {
             d.title[7][7] = 0;
             d.ice[7][7] = tiles::kLock;
         },
         {},
         kMap,
         "layer \"ice\"",
         "off the board",
         false},
        {"column without producer",
         [](LevelDesign& d) { d.start[0][3] = 0; },
         {},
         kMap,
         "layer \"start\"",
         "no producer at column 3, row 0",
         false},
        {"producer below the column top",
         [](LevelDesign& d) { d.start[0][3] = 0, d.start[2][3] = 58; },
         {},
         kMap,
         "layer \"start\"",
         "no producer at column 3, row 0",
         false},
        {"fruit above a row of bottoms",
         [](LevelDesign& d) {
             // A full row of bottoms at row 4 separates the fruit at row 1 from the exit at row 8.
             // The exit still exists but cannot be reached, unlike in the next fault, where it is
             // gone.
             for (auto& mark : d.start[4]) {
                 mark = tiles::kBottom;
             }
         },
         {},
         kMap,
         "fruit",
         "reach no exit at column 4, row 1",
         false},
        {"fruit with no exit",
         [](LevelDesign& d) { d.start[8][4] = tiles::kBottom; },
         {},
         kMap,
         "fruit",
         "reach no exit",
         false},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.name);
        LevelDesign design = fairLevel();
        fault.editDesign(design);
        writeLevel(design, fault.editTable);
        std::string name = fault.name;
        std::string map = levelgen::mapText(design);
        // These faults cannot be expressed in a LevelDesign, so they are made in the map's text
        // and chosen by name. Renaming one in the table without its branch here leaves the level
        // fair, and the check for a reported problem fails.
        if (name == "no start layer") {
            map.replace(map.find("name=\"start\""), 12, "name=\"marks\"");
        } else if (name == "title layer of 8 columns") {
            // Searching from the layer's name finds the title layer's own data and not that of a
            // layer before it.
            std::size_t data = map.find("<data", map.find("name=\"title\""));
            std::size_t end = map.find("</data>", data);
            std::string rows;
            for (int row = 0; row < 9; ++row) {
                rows += std::string(row == 0 ? "" : ",\n") + "1,1,1,1,1,1,1,1";
            }
            // The replaced range ends just before the closing data tag, which stays in place. The
            // width is changed as well, so that the layer agrees with its nine rows of eight
            // cells.
            map.replace(data, end - data, "<data encoding=\"csv\">\n" + rows + "\n");
            map.replace(map.find("name=\"title\" width=\"9\""), 22, "name=\"title\" width=\"8\"");
        } else if (name == "map of 9 x 8") {
            // Only the first height in the text changes; the problem is expected for the map's
            // size, not for a layer.
            map.replace(map.find("height=\"9\""), 10, "height=\"8\"");
        } else if (name == "malformed map") {
            // Half the text lacks its closing tags, so it is no longer well-formed XML.
            map.resize(map.size() / 2);
        }
        // Replaces the map from writeLevel; for faults without a branch above, it is the same text
        // again.
        write("share/map/m1.tmx", map);
        // The removal has to follow the write, which would otherwise create the file again.
        if (name == "missing map") {
            fs::remove(root + "/share/map/m1.tmx");
        }
        passmode::LevelProblems problems = checkLevelOne();
        // front() needs at least one problem. A failure here ends the whole test, so the faults
        // after it are not tried.
        ASSERT_FALSE(problems.empty());
        const passmode::LevelProblem& problem = problems.front();
        EXPECT_EQ(problem.file, fault.file) << listed(problems);
        EXPECT_EQ(problem.level, 1);
        EXPECT_EQ(problem.field, fault.field) << listed(problems);
        EXPECT_NE(problem.message.find(fault.says), std::string::npos) << listed(problems);
        EXPECT_EQ(problem.blocksPlay, fault.blocksPlay) << listed(problems);
    }
}

TEST_F(LevelCheckTest, ThePresetCandyMustBeAPieceTheGameHas) {
    LevelDesign design = fairLevel();
    design.candy[3][3] = levelgen::kColorTileFirst;
    writeLevel(design);
    std::string tileset = levelgen::tilesetText();
    // Changes the first tile property of value 1 to 77. The map itself stays as written, yet the
    // problem is reported for the candy layer that uses the tile.
    tileset.replace(tileset.find("value=\"1\""), 9, "value=\"77\"");
    write("share/map/board.tsx", tileset);
    passmode::LevelProblems problems = checkLevelOne();
    ASSERT_EQ(problems.size(), 1u) << listed(problems);
    EXPECT_EQ(problems[0].field, "layer \"candy\"");
    EXPECT_NE(problems[0].message.find("type 77"), std::string::npos);
    EXPECT_TRUE(problems[0].blocksPlay);
}

TEST_F(LevelCheckTest, AShortTableIsReportedAndItsMissingLevelsBlockPlay) {
    writeLevel(fairLevel());
    passmode::LevelTable table;
    // checkContent also fills the table it is given, which the isLevelPlayable calls below rely
    // on.
    passmode::LevelProblems problems = levelcheck::checkContent(table);
    ASSERT_FALSE(problems.empty());
    EXPECT_EQ(problems[0].describe(), "share/stage.xml: rows: 2 rows; levels 0 to 200 need 201");
    // Level 2 has neither a row nor a map; level 1 is fair.
    EXPECT_EQ(problems[1].describe(),
              "share/stage.xml: level 2: row: the table has no row for this level");
    EXPECT_TRUE(problems[1].blocksPlay);
    EXPECT_EQ(problems[2].file, "share/map/m2.tmx");
    // One problem for the row count, then a missing row and a missing map for each of levels 2 to
    // 200: 1 + 2 x 199 = 399.
    EXPECT_EQ(problems.size(), 1u + 2u * 199u) << "every level from 2 on lacks its row and map";
    EXPECT_FALSE(passmode::isLevelPlayable(table, 2));
    EXPECT_TRUE(passmode::isLevelPlayable(table, 1));
}

TEST_F(LevelCheckTest, TheProgramPrintsEachProblemAndFailsWhenThereIsAny) {
    LevelDesign design = fairLevel();
    // Takes the producer from the top of column 3, which gives level 1 a fault of its own besides
    // the short table.
    design.start[0][3] = 0;
    writeLevel(design);
    std::string command = std::string(JELLYRUN_LEVELCHECK) + " " + root + " 2>/dev/null";
    std::FILE* output = popen(command.c_str(), "r");
    ASSERT_NE(output, nullptr);
    std::string printed;
    char buffer[4096];
    // fgets stops at a line's end or a full buffer, and appending the pieces joins longer lines
    // again.
    while (std::fgets(buffer, sizeof buffer, output) != nullptr) {
        printed += buffer;
    }
    // Called once the output has been read to its end. It waits for the program and gives a wait
    // status, from which WEXITSTATUS takes the exit code.
    int status = pclose(output);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(printed.find("share/map/m1.tmx: level 1: layer \"start\": the column's top board "
                           "cell has no producer at column 3, row 0 from the top\n"),
              std::string::npos)
        << printed;
    // Both problems must be printed: a table that is too short does not keep the checker from
    // looking at the levels it does have.
    EXPECT_NE(printed.find("share/stage.xml: rows: 2 rows"), std::string::npos) << printed;
}

}  // namespace
