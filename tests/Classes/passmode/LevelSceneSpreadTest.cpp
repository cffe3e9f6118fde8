#include <gtest/gtest.h>

#include "LevelFinishTest.h"
#include "passmode/CandyTypes.h"
#include "passmode/GameWinLayer.h"

// The end of each move in a level: the QKL blocker's spreading and the targets that decide it.
namespace {

using passmode::GameScene;
using LevelSceneSpreadTest = LevelSceneFinishTest;

int blockersOn(const GameScene* scene) {
    int count = 0;
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 9; ++y) {
            const bool onBoard = scene->getBoard().pieceAt(x, y).type == passmode::kQklBlocker;
            const passmode::Candy* piece = scene->candyAt(x, y);
            EXPECT_EQ(onBoard, piece != nullptr && piece->getType() == passmode::kQklBlocker)
                << "the picture follows the board at " << x << ", " << y;
            count += onBoard ? 1 : 0;
        }
    }
    return count;
}

TEST_F(LevelSceneSpreadTest, TheBlockerTakesOneCandyAMoveUnlessAMoveHitABlocker) {
    // Blockers at (4, 4) and (5, 4); pair A far off, pair B touching the first blocker, pair C.
    LevelMapDrawing drawing = boardOf(
        quietBoard({{0, 0, '1'}, {1, 0, '1'}, {2, 4, '2'}, {3, 4, '2'}, {7, 0, '3'}, {8, 0, '3'}}));
    drawing.block = {"", "", "", "", "    QQ"};
    LevelRow row;
    row.target = "4,99";  // out of reach: met targets would start the bonus
    GameScene* scene = playLevel(row, drawing);
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(blockersOn(scene), 2);

    tapCell(0, 0);
    ASSERT_TRUE(settle());
    EXPECT_EQ(blockersOn(scene), 3) << "one candy for both blockers";
    EXPECT_EQ(scene->getBoard().pieceAt(4, 5).type, passmode::kQklBlocker)
        << "the left blocker's upper neighbour";

    tapCell(2, 4);
    ASSERT_TRUE(settle());
    EXPECT_NE(scene->getBoard().pieceAt(4, 4).type, passmode::kQklBlocker)
        << "the hit blocker went";
    EXPECT_EQ(blockersOn(scene), 2) << "no spreading after a move that hit a blocker";

    tapCell(7, 0);
    ASSERT_TRUE(settle());
    EXPECT_EQ(blockersOn(scene), 3) << "the next move spreads again";
}

TEST_F(LevelSceneSpreadTest, LocksAndCandiesCountAndALocksOnlyLastMoveWinsAtOnce) {
    // The tapped pair is locked: both only open, which counts two locks and no candy.
    LevelRow row = oneMoveRow("1201,2,1,1");
    LevelMapDrawing drawing = boardOf(quietBoard({{0, 0, '1'}, {1, 0, '1'}}));
    drawing.ice = {"", "", "", "", "", "", "", "", "II"};
    GameScene* scene = playLevel(row, drawing);
    ASSERT_NE(scene, nullptr);
    tapCell(0, 0);
    EXPECT_EQ(slotText(0), "2/2");
    EXPECT_EQ(slotText(1), "0/1") << "a candy that only opens does not count";
    EXPECT_TRUE(scene->isFinished());
    EXPECT_EQ(eventParameters("game_finish_score_1")["succ"], "false");
    EXPECT_EQ(record()->getLifeCount(), 5);

    // With the candy target met, the same move wins, and the life it took comes back.
    record()->setLifeCount(6);
    GameScene* won = playLevel(oneMoveRow("1201,2"), drawing);
    ASSERT_NE(won, nullptr);
    tapCell(0, 0);
    EXPECT_TRUE(won->isFinished()) << "nothing to refill: the move ended at the tap";
    EXPECT_EQ(won->getMovesLeft(), 0);
    EXPECT_EQ(record()->getLifeCount(), 6);
    EXPECT_EQ(record()->getMaxLevel(), 2);
    EXPECT_NE(waitForDialog<passmode::GameWinLayer>(), nullptr);
}

}  // namespace
