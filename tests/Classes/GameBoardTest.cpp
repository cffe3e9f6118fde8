/*
 * Drives the board logic through its global state: a test seeds resting columns with stack() and
 * gems in flight with drop(), runs one or more step functions, and compares the cells, sprites,
 * column counts and falling lists. Cells lie row by row from the bottom, ten to a row; 0 to 4 are
 * gems, -1 is an empty cell, and -2 or lower is a removal counting down. Tests that play out
 * frames run removal first, then filling or compaction, then falling. The sound tests at the end
 * swap in a recording audio backend and read back what was played.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <ostream>
#include <string>

#include "BoardFixture.h"
#include "GameData.h"
#include "engine/audio/RecordingAudio.h"

namespace {

using GameBoardTest = BoardFixture;

// Row 0 is the bottom, so (2, 1) reads index 2 + 10 * 1 = 12. Nothing checks the range here, so
// callers must pass coordinates inside the board.
int at(int x, int y) {
    return gBoard[x + kBoardWidth * y];
}

TEST_F(GameBoardTest, GroupIsListedRightLeftUpDownFromTheStartCell) {
    stack(0, {2, 2});
    stack(1, {2, 2});
    CellList group;
    findConnectedGems(group, 0, 0);
    // The search goes depth first: from 0 right to 1, from there up to 11, and from there left to
    // 10. A breadth-first walk would give 0, 1, 10, 11 instead.
    EXPECT_EQ(group, (CellList{0, 1, 11, 10}));
}

TEST_F(GameBoardTest, GroupsFollowOrthogonalNeighboursOfOneColourOnly) {
    stack(0, {1, 3});
    stack(1, {3, 1});
    stack(2, {1, 1});
    CellList group;
    findConnectedGems(group, 0, 0);
    EXPECT_EQ(group, CellList{0}) << "a diagonal neighbour does not join";
    CellList other;
    findConnectedGems(other, 2, 0);
    // Colour 1 sits in cells 0, 2, 11 and 12. From 2 the way leads up to 12 and then left to 11,
    // while 0 touches 11 only at a corner and stays out.
    EXPECT_EQ(other, (CellList{2, 12, 11}));
}

TEST_F(GameBoardTest, EmptyCellsAndRemovalsFormNoGroup) {
    // Two equal values side by side would pass a plain equality test, so this pair shows that
    // negative cells are ruled out before neighbours are compared.
    stack(0, {-2, -2});
    CellList group;
    findConnectedGems(group, 0, 0);
    EXPECT_TRUE(group.empty());
    findConnectedGems(group, 5, 5);
    EXPECT_TRUE(group.empty());
}

TEST_F(GameBoardTest, SingleTapModeOnlyMeasuresTheGroup) {
    stack(0, {4, 4, 4});
    stack(1, {0});
    EXPECT_EQ(markConnectedGems(0, 0), 3);
    EXPECT_EQ(markConnectedGems(1, 0), 1);
    // Taps outside the board, one column to the left and one row above the top, must answer 0
    // without touching a cell.
    EXPECT_EQ(markConnectedGems(-1, 0), 0);
    EXPECT_EQ(markConnectedGems(0, 10), 0);
    EXPECT_TRUE(
        std::all_of(gBoardMarked.begin(), gBoardMarked.end(), [](int m) { return m == 0; }));
}

TEST_F(GameBoardTest, TwoTapModeMarksAGroupAndMakesItBlink) {
    GameData::getInstance()->setSingleTap(false);
    stack(0, {4, 4, 1});
    stack(1, {4});
    // The return value is the size of the group, even when nothing was marked. A lone gem answers
    // 1 yet stays unselected, so a caller must not take a nonzero result as a selection.
    EXPECT_EQ(markConnectedGems(0, 2), 1);
    EXPECT_EQ(gBoardMarked[20], 0) << "a single gem is not selected";
    EXPECT_EQ(markConnectedGems(0, 0), 3);
    for (int i : {0, 1, 10}) {
        EXPECT_EQ(gBoardMarked[i], kGemMarked) << i;
        EXPECT_EQ(gBoardSprites[i]->getNumberOfRunningActions(), 1u) << i;
        // A selected gem of colour 4 switches to the frame 4s.png, with the letter after the
        // number. Resting gems have it in front, as in s3.png.
        EXPECT_EQ(gBoardSprites[i]->getSpriteFrame(),
                  engine::SpriteFrameCache::getInstance().getSpriteFrameByName("syms/4s.png"));
    }
    EXPECT_EQ(gBoardMarked[20], 0);
}

TEST_F(GameBoardTest, OutsideTheBoardIsNoGem) {
    stack(0, {3});
    EXPECT_EQ(getGemType(0, 0), 3);
    EXPECT_EQ(getGemType(0, 1), -1);
    EXPECT_EQ(getGemType(-1, 0), -1);
    EXPECT_EQ(getGemType(10, 0), -1);
    EXPECT_EQ(getGemType(0, 10), -1);
}

TEST_F(GameBoardTest, CompletedRemovalLiftsTheGemsAboveLowestFirst) {
    stack(3, {0, 1, 2, 3, 4, 0, 1, 2, 3, 4});
    // The plain pointer is kept to prove further down that the falling gem takes over this very
    // sprite and does not create a new one.
    engine::Sprite* second = gBoardSprites[3 + 10].get();
    gBoard[3] = -2;  // as a tap starts it: the picture is taken away at once
    gBoardSprites[3].reset();
    removeMarkedGems();
    // The column count covers resting gems only. Taking out the bottom gem sets the other nine in
    // motion, so the count drops to 0 although nine gems remain.
    EXPECT_EQ(gNumGemsInColumn[3], 0);
    ASSERT_EQ(getFallingColumnCount(3), 9);
    for (int k = 0; k < 9; ++k) {
        const Gem* gem = gFallingGems[3][k].get();
        // Entry k came from row k + 1, and the rows were filled with 0 to 4 twice. Entry 4 was in
        // row 5 and so has type 0. Each gem starts at rest from the height it had.
        EXPECT_EQ(gem->type, (k + 1) % 5);
        EXPECT_EQ(gem->yPos, static_cast<float>(k + 1));
        EXPECT_EQ(gem->ySpeed, 0.0f);
        EXPECT_EQ(gem->xPos, 3);
    }
    EXPECT_EQ(gFallingGems[3][0]->sprite.get(), second);
    for (int y = 0; y < kBoardHeight; ++y) {
        EXPECT_EQ(at(3, y), -1);
        EXPECT_FALSE(gBoardSprites[3 + 10 * y]);
    }
}

TEST_F(GameBoardTest, RemovalsStartingEarlierOnlyCountDown) {
    // A removal completes on the call that finds -2 in the cell. Starting at -3, the first call
    // only counts up to -2 and leaves the column alone; the second one frees the cell and sets the
    // gem above falling.
    stack(0, {-3, 1});
    removeMarkedGems();
    EXPECT_EQ(at(0, 0), -2);
    EXPECT_EQ(gNumGemsInColumn[0], 2);
    EXPECT_EQ(getFallingColumnCount(0), 0);
    removeMarkedGems();
    EXPECT_EQ(gNumGemsInColumn[0], 0);
    EXPECT_EQ(getFallingColumnCount(0), 1);
}

TEST_F(GameBoardTest, TwoRemovalsInAColumnCompleteTogether) {
    stack(5, {1, -2, 2, -2, 3});
    removeMarkedGems();
    // The lower removal at row 1 completes and takes the upper one at row 3 along at once.
    EXPECT_EQ(gNumGemsInColumn[5], 1);
    EXPECT_EQ(at(5, 0), 1);
    ASSERT_EQ(getFallingColumnCount(5), 2);
    // The gems leave from their own rows, 2 and 4, although one and two cells are missing beneath
    // them. Removal does not close the gaps itself; that happens as updateFallingGems() lands the
    // gems.
    EXPECT_EQ(gFallingGems[5][0]->type, 2);
    EXPECT_EQ(gFallingGems[5][0]->yPos, 2.0f);
    EXPECT_EQ(gFallingGems[5][1]->type, 3);
    EXPECT_EQ(gFallingGems[5][1]->yPos, 4.0f);
    for (int y = 1; y < kBoardHeight; ++y) {
        EXPECT_EQ(at(5, y), -1) << y;
    }
}

TEST_F(GameBoardTest, FirstFallingFrameMovesAGemAtRestBy0_0594Cells) {
    stack(2, {0});
    drop(2, 1, 5.0f);
    updateFallingGems();
    ASSERT_EQ(getFallingColumnCount(2), 1);
    const Gem* gem = gFallingGems[2][0].get();
    // The speed is raised before the gem is moved, so a gem at rest already travels in its first
    // frame: 5 - 0.0594 = 4.9406. Moving first would leave it at 5.
    EXPECT_FLOAT_EQ(gem->ySpeed, 0.0594f);
    EXPECT_FLOAT_EQ(gem->yPos, 5.0f - 0.0594f);
    EXPECT_EQ(gNumGemsInColumn[2], 1);
}

TEST_F(GameBoardTest, SpeedApproachesItsFixedPointAndGemsLandOnTheStack) {
    stack(0, {3, 3});
    engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName("syms/s1.png");
    gGameLayer->addChild(picture);
    // A start 200 cells up gives the gem many frames to gather speed, so the limit of 5.94 cells a
    // frame is checked along a long fall.
    drop(0, 1, 200.0f, 0.0f, picture);
    int frames = 0;
    // The frame limit ends the test with a failed check, not a hang, if the gem never lands.
    while (getFallingColumnCount(0) > 0 && frames < 2000) {
        updateFallingGems();
        ++frames;
        if (getFallingColumnCount(0) > 0) {
            // The sprite must follow the gem in each frame while it falls, scaled from cells to
            // layer units by kGemSize.
            EXPECT_FLOAT_EQ(picture->getPositionY(), gFallingGems[0][0]->yPos * kGemSize);
            EXPECT_LT(gFallingGems[0][0]->ySpeed, 5.94f + 1e-3f);
        }
    }
    EXPECT_EQ(gNumGemsInColumn[0], 3);
    // Two gems were resting, so the newcomer takes row 2, which is index 20. It snaps to the exact
    // cell position however far its last step would have carried it.
    EXPECT_EQ(at(0, 2), 1);
    EXPECT_EQ(gBoardSprites[20].get(), picture);
    EXPECT_EQ(picture->getPosition(), engine::Vec2(0, 2 * kGemSize));
    EXPECT_TRUE(gBoardChangedSinceEvaluation);
}

TEST_F(GameBoardTest, FallingListOrderAlternatesEveryFrame) {
    for (int k = 0; k < 3; ++k) {
        drop(4, k, 5.0f + k);
    }
    updateFallingGems();
    // The front entry swaps ends with each update: type 2 after one frame, type 0 again after two.
    // Code that needs the lowest gem first must not rely on the order of this list.
    EXPECT_EQ(gFallingGems[4].front()->type, 2);
    updateFallingGems();
    EXPECT_EQ(gFallingGems[4].front()->type, 0);
}

TEST_F(GameBoardTest, FillingDropsOneGemPerColumnOnTheNinthFrameThenEveryEighth) {
    randoms = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    std::vector<int> dropFrames;
    for (int frame = 1; frame <= 25; ++frame) {
        int before = getFallingColumnCount(0);
        fillBoardStep();
        if (getFallingColumnCount(0) > before) {
            dropFrames.push_back(frame);
        }
    }
    // The first gem comes after nine calls and the next ones eight calls apart: 9, 17, 25. Falling
    // is not run here, so all three gems stay in the list at their starting height.
    EXPECT_EQ(dropFrames, (std::vector<int>{9, 17, 25}));
    for (int x = 0; x < kBoardWidth; ++x) {
        ASSERT_EQ(getFallingColumnCount(x), 3) << x;
        const Gem* first = gFallingGems[x][0].get();
        // The columns draw in order from left to right, so column x gets the random value x and
        // colour x % 5. Column 7, for instance, starts with colour 2.
        EXPECT_EQ(first->type, x % 5);
        // Row 9 is the top row, so a new gem starts exactly one cell above it, at rest.
        EXPECT_EQ(first->yPos, 10.0f);
        EXPECT_EQ(first->ySpeed, 0.0f);
        ASSERT_TRUE(first->sprite);
        EXPECT_EQ(first->sprite->getParent(), gGameLayer);
        EXPECT_EQ(first->sprite->getPosition(), engine::Vec2(x * kGemSize, 10 * kGemSize));
        EXPECT_EQ(first->sprite->getAnchorPoint(), engine::Vec2(0, 0));
    }
}

TEST_F(GameBoardTest, FillingGivesEveryColourTheSameChance) {
    // The generator's top values would favour low colours if used with a plain modulo.
    randoms = {engine::platform::kStandardRandomMax, engine::platform::kStandardRandomMax - 1, 7};
    // The other columns are held far from their next gem, so only column 0, which is due on this
    // call, draws from the random values. Both top values are rejected and 7 % 5 gives colour 2.
    gTimeSinceAddInColumn.fill(-100);
    gTimeSinceAddInColumn[0] = kTimeBetweenGemAdds;
    fillBoardStep();
    ASSERT_EQ(getFallingColumnCount(0), 1);
    EXPECT_EQ(gFallingGems[0][0]->type, 2) << "the two top values are drawn again";
}

TEST_F(GameBoardTest, BoardFillsCompletelyAndSavesOnce) {
    gScore = 70;
    int frames = 0;
    int filledOn = 0;
    while (frames < 600) {
        ++frames;
        // Filling runs until the board counts as initialised, and compaction only after that.
        // Compacting earlier could close up columns that have simply not received their gems yet.
        removeMarkedGems();
        if (!gInitedBoardSprite) {
            fillBoardStep();
            if (checkBoardFilled()) {
                // filledOn must still be zero here, which proves that checkBoardFilled() answers
                // true in a single frame of the whole run.
                EXPECT_EQ(filledOn, 0);
                filledOn = frames;
            }
        } else {
            compactColumns();
        }
        updateFallingGems();
        if (gInitedBoardSprite && isBoardSettled()) {
            break;
        }
    }
    ASSERT_GT(filledOn, 0);
    EXPECT_EQ(gemsOnBoard(), 100);
    EXPECT_EQ(gNumGemsInColumn,
              (std::array<int, kBoardWidth>{10, 10, 10, 10, 10, 10, 10, 10, 10, 10}));
    EXPECT_EQ(gCurrentWidth, 10);
    // The test never calls save() itself, so the score and board found in the reopened store must
    // have been written when the board became full.
    reopenStore();
    EXPECT_TRUE(GameData::getInstance()->isGameSaved());
    EXPECT_EQ(GameData::getInstance()->getScore(), 70);
    EXPECT_EQ(GameData::getInstance()->getBoard(), getBoardString());
}

TEST_F(GameBoardTest, AnEmptyColumnClosesUpAtOnce) {
    stack(0, {1});
    stack(2, {2, 3});
    stack(3, {4});
    engine::Sprite* moved = gBoardSprites[2 + 10].get();
    // Column 1 lies empty inside a width of 4, so columns 2 and 3 each move one to the left.
    // Cells, sprites, counts and sprite positions have to move together, and the vacated column 3
    // must be left empty.
    gCurrentWidth = 4;
    gInitedBoardSprite = true;
    gBoardChangedSinceEvaluation = false;
    compactColumns();
    EXPECT_EQ(gCurrentWidth, 3);
    EXPECT_EQ(gNumGemsInColumn[1], 2);
    EXPECT_EQ(gNumGemsInColumn[2], 1);
    EXPECT_EQ(gNumGemsInColumn[3], 0);
    EXPECT_EQ(at(1, 1), 3);
    EXPECT_EQ(at(2, 0), 4);
    EXPECT_EQ(at(2, 1), -1);
    EXPECT_EQ(at(3, 0), -1);
    EXPECT_EQ(gBoardSprites[1 + 10].get(), moved);
    EXPECT_FALSE(gBoardSprites[3]);
    EXPECT_EQ(moved->getPosition(), engine::Vec2(kGemSize, kGemSize));
    // Moving columns creates new neighbours, so an earlier answer of findMove() no longer holds
    // and the flag must be raised.
    EXPECT_TRUE(gBoardChangedSinceEvaluation);
}

TEST_F(GameBoardTest, TwoNeighbouringEmptyColumnsCloseUpInOneFrame) {
    stack(0, {1});
    stack(3, {2});
    stack(4, {3});
    drop(4, 0, 6.0f);
    gCurrentWidth = 5;
    // One call has to close both gaps: column 3 moves to 1 and column 4 to 2, so the width goes
    // from 5 to 3. The gem in flight over column 4 must end up in list 2, or it would land outside
    // the new width.
    compactColumns();
    EXPECT_EQ(gCurrentWidth, 3);
    EXPECT_EQ(at(1, 0), 2);
    EXPECT_EQ(at(2, 0), 3);
    EXPECT_EQ(getFallingColumnCount(2), 1) << "the falling list moves with its column";
    EXPECT_EQ(getFallingColumnCount(4), 0);
    EXPECT_EQ(gNumGemsInColumn[3], 0);
    EXPECT_EQ(at(3, 0), -1);
}

TEST_F(GameBoardTest, ColumnWithOnlyFallingGemsIsNotEmpty) {
    stack(0, {1});
    // This column has no resting gem, but one is on its way. Closing it up would take away the
    // place where that gem is going to land.
    drop(1, 0, 6.0f);
    stack(2, {2});
    gCurrentWidth = 3;
    compactColumns();
    EXPECT_EQ(gCurrentWidth, 3);
}

TEST_F(GameBoardTest, SettledOnlyWithoutRemovalsOrFallingGems) {
    stack(0, {1, 2});
    EXPECT_TRUE(isBoardSettled());
    gBoard[10] = -2;
    EXPECT_FALSE(isBoardSettled());
    gBoard[10] = 2;
    drop(9, 0, 6.0f);
    EXPECT_FALSE(isBoardSettled());
}

TEST_F(GameBoardTest, FindMoveCachesANegativeAnswerUntilTheBoardChanges) {
    stackFullBoardWithoutMoves();
    EXPECT_FALSE(findMove());
    // The cleared flag is what makes the negative answer stick. Code that changes cells must raise
    // it, or findMove() goes on reporting that no move is left.
    EXPECT_FALSE(gBoardChangedSinceEvaluation);
    // Changed behind the cache's back: the cached answer is still given, with no scan.
    gBoard[1] = gBoard[0];
    EXPECT_FALSE(findMove());
    gBoardChangedSinceEvaluation = true;
    EXPECT_TRUE(findMove());
    EXPECT_TRUE(gBoardChangedSinceEvaluation) << "a positive answer is never cached";
    EXPECT_TRUE(gPossibleMove);
}

TEST_F(GameBoardTest, FindMoveSeesVerticalPairsAndIgnoresRemovals) {
    stack(7, {3, 3});
    EXPECT_TRUE(findMove());
    setupBoard();
    stack(7, {-2, -2});
    EXPECT_FALSE(findMove());
}

TEST_F(GameBoardTest, StageTargets) {
    // Up to stage 8 the steps vary between 2000 and 3000. After that each stage adds 4000, so
    // stage 12 needs 20000 + 4 * 4000 = 36000.
    const std::pair<int, int> cases[] = {{0, 1000},  {1, 3000},  {2, 6000},   {3, 8000},
                                         {4, 10000}, {5, 13000}, {6, 15000},  {7, 17000},
                                         {8, 20000}, {9, 24000}, {10, 28000}, {12, 36000}};
    for (const auto& [stage, target] : cases) {
        EXPECT_EQ(getStageTarget(stage), target) << "stage " << stage;
    }
}

TEST_F(GameBoardTest, BoardStringListsRowsBottomUpWithACommaAfterEveryCell) {
    stack(0, {3});
    stack(1, {0});
    stack(9, {4, 2});
    std::string expected = "3,0,-1,-1,-1,-1,-1,-1,-1,4,";
    expected += "-1,-1,-1,-1,-1,-1,-1,-1,-1,2,";
    for (int i = 20; i < 100; ++i) {
        expected += "-1,";
    }
    EXPECT_EQ(getBoardString(), expected);
    // The longest cell text is "-1," with three characters, so 100 cells can never need more than
    // 300.
    EXPECT_LE(getBoardString().size(), 300u);
}

TEST_F(GameBoardTest, SaveWritesTheRecordAndMakesItDurable) {
    stack(0, {3});
    gInitedBoardSprite = true;
    gScore = 1234;
    gHighScore = 5000;
    gCurrentStage = 2;
    save();
    // save() has to flush the store itself; a caller need not do anything more for the record to
    // survive.
    EXPECT_FALSE(engine::UserDefault::getInstance().hasUnflushedWrites());
    reopenStore();
    GameData* data = GameData::getInstance();
    EXPECT_TRUE(data->isGameSaved());
    EXPECT_EQ(data->getScore(), 1234);
    EXPECT_EQ(data->getHighScore(), 5000);
    EXPECT_EQ(data->getStage(), 2);
    EXPECT_EQ(data->getBoard().substr(0, 6), "3,-1,-");
}

TEST_F(GameBoardTest, SaveDuringFillingOrAfterTheStageEndedWritesNoBoard) {
    // The old text is there so that an empty board can only mean that save() overwrote it, not
    // that it skipped the field. The record still counts as saved, so score and stage can be
    // resumed without a board.
    GameData::getInstance()->setBoard("old");
    stack(0, {3});
    save();
    EXPECT_EQ(GameData::getInstance()->getBoard(), "");
    EXPECT_TRUE(GameData::getInstance()->isGameSaved());

    GameData::getInstance()->setBoard("old");
    gInitedBoardSprite = true;
    gIsGameOver = true;
    save();
    EXPECT_EQ(GameData::getInstance()->getBoard(), "");
}

// Falling gems are not in the cells and removals are about to free theirs: the saved string
// must describe the board as it will settle, or a resumed run has other gems than the player.
TEST_F(GameBoardTest, SaveWhileGemsFallAndRemovalsRunKeepsEveryGem) {
    // In column 0 the gem of colour 1 stays and both removals vanish. The gem at 3.25 lands in row
    // 1 and the one at 7.5 in row 2, giving cells 10 and 20 the colours 2 and 4. The higher gem is
    // dropped first, so saving must go by height and not by list order.
    stack(0, {1, -2, -2});
    drop(0, 4, 7.5f, 0.2f);
    drop(0, 2, 3.25f, 0.1f);
    stack(1, {0});
    drop(2, 3, 9.0f);
    gInitedBoardSprite = true;
    save();
    std::string saved = GameData::getInstance()->getBoard();
    EXPECT_EQ(saved, boardWith({{0, 1}, {1, 0}, {2, 3}, {10, 2}, {20, 4}}));

    // Playing the frames out gives exactly the board that was saved.
    for (int frame = 0; frame < 200 && !isBoardSettled(); ++frame) {
        removeMarkedGems();
        compactColumns();
        updateFallingGems();
    }
    ASSERT_TRUE(isBoardSettled());
    EXPECT_EQ(getBoardString(), saved);

    restoreBoard(saved);
    EXPECT_EQ(gemsOnBoard(), 5);
    EXPECT_EQ(gNumGemsInColumn[0], 3);
}

TEST_F(GameBoardTest, RestoreOfOneGemAtTheBottomLeft) {
    restoreBoard(boardWith({{0, 3}}));
    EXPECT_EQ(at(0, 0), 3);
    EXPECT_EQ(gNumGemsInColumn[0], 1);
    EXPECT_EQ(gemsOnBoard(), 1);
    EXPECT_TRUE(gInitedBoardSprite);
    ASSERT_TRUE(gBoardSprites[0]);
    EXPECT_EQ(gBoardSprites[0]->getParent(), gGameLayer);
    EXPECT_EQ(gBoardSprites[0]->getPosition(), engine::Vec2(0, 0));
    EXPECT_EQ(gBoardSprites[0]->getSpriteFrame(),
              engine::SpriteFrameCache::getInstance().getSpriteFrameByName("syms/s3.png"));
}

TEST_F(GameBoardTest, RestoreRoundTripsAFullBoard) {
    stackFullBoardWithoutMoves();
    std::string text = getBoardString();
    restoreBoard(text);
    EXPECT_EQ(getBoardString(), text);
    EXPECT_EQ(gemsOnBoard(), 100);
    EXPECT_EQ(gBoardSprites[55]->getPosition(), engine::Vec2(5 * kGemSize, 5 * kGemSize));
}

struct MalformedCase {
    const char* name;
    std::string board;
    std::string expected;  // the board string after the restore
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const MalformedCase& c, std::ostream* out) {
    *out << c.name;
}

// Writes a comma after each value, the last one included, as getBoardString() does: {2, 3} becomes
// "2,3,".
std::string cells(std::initializer_list<int> values) {
    std::string text;
    for (int v : values) {
        text += std::to_string(v) + ",";
    }
    return text;
}

// The count is the number of empty cells added, not the final length. padded("-2,", 9) gives ten
// values, exactly one row, so whatever follows starts at row 1 of column 0.
std::string padded(const std::string& head, int count) {
    std::string text = head;
    for (int i = 0; i < count; ++i) {
        text += "-1,";
    }
    return text;
}

class MalformedBoard : public BoardFixture, public ::testing::WithParamInterface<MalformedCase> {};

TEST_P(MalformedBoard, RestoresAsASoundBoard) {
    restoreBoard(GetParam().board);
    EXPECT_EQ(getBoardString(), GetParam().expected);
    for (int x = 0; x < kBoardWidth; ++x) {
        int height = gNumGemsInColumn[x];
        ASSERT_GE(height, 0);
        ASSERT_LE(height, kBoardHeight);
        for (int y = 0; y < kBoardHeight; ++y) {
            // A sound column is filled without gaps from the bottom to its recorded height, and
            // has sprites in just those cells. Later steps use the count as the row where the next
            // gem lands, so a mismatch would misplace gems.
            EXPECT_EQ(at(x, y) >= 0, y < height) << "column " << x << " row " << y;
            EXPECT_EQ(static_cast<bool>(gBoardSprites[x + 10 * y]), y < height);
        }
    }
    EXPECT_TRUE(gInitedBoardSprite);
    EXPECT_TRUE(isBoardSettled());
}

// A piece that is not a plain decimal from 0 to 4 becomes an empty cell and does not shift the
// pieces after it: in the first case the final 4 stays eighth. 2147483648 is one more than a
// 32-bit int can hold and must not wrap into the range. In the gap case cells 10 and 20 are both
// in column 0, so 2 and 3 sink to rows 0 and 1, cells 0 and 10.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedBoard,
    ::testing::Values(
        MalformedCase{"NotDecimal", "x,2,1.5,+3, 4,0x1,,4",
                      padded(cells({-1, 2, -1, -1, -1, -1, -1, 4}), 92)},
        MalformedCase{"OutOfRange", "5,-2,99,-7,3,2147483648,-99999999999,1",
                      padded(cells({-1, -1, -1, -1, 3, -1, -1, 1}), 92)},
        MalformedCase{"RemovalUnderWaySavedByAnOlderBuild", padded("-2,", 9) + "1,",
                      padded(cells({1}), 99)},
        MalformedCase{"GapBelowIsClosedUp", padded("", 10) + "2," + padded("", 9) + "3,",
                      padded(padded(cells({2}), 9) + "3,", 89)},
        MalformedCase{"ValuesPastTheHundredthAreIgnored", padded(cells({1}), 99) + "4,4,4,",
                      padded(cells({1}), 99)},
        MalformedCase{"ShortStringLeavesTheRestEmpty", "0,1", padded(cells({0, 1}), 98)},
        MalformedCase{"EmptyPieces", ",,,,", padded("", 100)},
        MalformedCase{"NoCommaAtAll", "garbage", padded("", 100)}),
    [](const auto& info) { return std::string(info.param.name); });

class GameBoardSoundTest : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        auto recorder = std::make_unique<engine::RecordingAudio>();
        // Ownership passes to engine::Audio on the next line, so this plain pointer is taken
        // first. It is valid only while the recorder stays installed.
        audio = recorder.get();
        engine::Audio::setInstance(std::move(recorder));
    }
    engine::RecordingAudio* audio = nullptr;
};

TEST_F(GameBoardSoundTest, OneLandingSoundPerFrameHoweverManyGemsLand) {
    randoms = {2};
    for (int x = 0; x < kBoardWidth; ++x) {
        // Both heights are smaller than the first step of 0.0594, so all twenty gems land in the
        // same frame.
        drop(x, 1, 0.01f);
        drop(x, 2, 0.02f);
    }
    updateFallingGems();
    EXPECT_EQ(gemsOnBoard(), 20);
    EXPECT_EQ(audio->effectsPlayed(), std::vector<std::string>{"sounds/tap-2.wav"});
    updateFallingGems();
    EXPECT_EQ(audio->effectsPlayed().size(), 1u) << "no landing, no sound";
}

TEST_F(GameBoardSoundTest, LandingSoundsAreTheFourTapSoundsAtRandom) {
    // The sound number is the random value modulo 4, so 4 and 5 wrap round to sounds 0 and 1.
    randoms = {0, 3, 4, 5};
    std::vector<std::string> played;
    for (int frame = 0; frame < 4; ++frame) {
        drop(0, 1, 0.01f);
        updateFallingGems();
    }
    EXPECT_EQ(audio->effectsPlayed(),
              (std::vector<std::string>{"sounds/tap-0.wav", "sounds/tap-3.wav", "sounds/tap-0.wav",
                                        "sounds/tap-1.wav"}));
}

TEST_F(GameBoardSoundTest, SelectingAGroupPlaysItsSoundOnlyWithSoundOn) {
    GameData::getInstance()->setSingleTap(false);
    stack(0, {2, 2});
    markConnectedGems(0, 0);
    EXPECT_EQ(audio->effectsPlayed(), std::vector<std::string>{"sounds/bubbleStick.mp3"});
    markConnectedGems(0, 5);
    EXPECT_EQ(audio->effectsPlayed().size(), 1u) << "an empty cell selects nothing";

    GameData::getInstance()->setSoundOn(false);
    // The earlier recording is dropped so that the final check covers only what happens with sound
    // off, for both selecting and landing.
    audio->clear();
    markConnectedGems(0, 0);
    drop(3, 1, 0.01f);
    updateFallingGems();
    EXPECT_TRUE(audio->effectsPlayed().empty());
}

}  // namespace
