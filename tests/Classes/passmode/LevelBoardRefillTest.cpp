/*
 * Checks how the board plans the filling of its holes: pieces fall down a column, slide in
 * diagonally or are spawned above a producer, and fruit leaves at an exit. A test draws pieces and
 * marks as text, calls refillPass, and compares the planned moves as short strings. Then land
 * finishes a single move by hand, or settle carries on until the board is at rest. Cells are
 * written x,y with y counted from the bottom, so the first drawn row is y 8. Drawing again within
 * a test starts a new case.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoardPicture.h"

namespace {

using namespace passmode;
using LevelBoardRefillTest = LevelBoardFixture;
using Kind = PieceMove::Kind;

// The word is picked by the numeric value of the kind, so the array has to keep the enum's order.
std::string describe(const PieceMove& move) {
    const char* kinds[] = {"fall", "spawn", "slide"};
    return std::string(kinds[static_cast<int>(move.kind)]) + " " + std::to_string(move.fromX) +
           "," + std::to_string(move.fromY) + "->" + std::to_string(move.toX) + "," +
           std::to_string(move.toY);
}

// Keeps the order of the pass, so a comparison also checks which move is planned first.
std::vector<std::string> describe(const std::vector<PieceMove>& moves) {
    std::vector<std::string> out;
    for (const PieceMove& move : moves) {
        out.push_back(describe(move));
    }
    return out;
}

TEST_F(LevelBoardRefillTest, AColumnWithoutMarksFallsFromItsHighestCellAndProducesNothing) {
    // Rows 7, 5 and 4 are empty. From the bottom up, the 2 at row 6 drops to row 4, the lowest
    // hole, and the 1 at row 8 lands on it at row 5. Without a P mark nothing is spawned, so the
    // three holes end up at the top.
    drawBoard(board, {"1", ".", "2", ".", ".", "3", "3", "3", "3"});
    RefillPass pass = board.refillPass();
    EXPECT_EQ(describe(pass.moves), (std::vector<std::string>{"fall 0,6->0,4", "fall 0,8->0,5"}));
    settle();
    EXPECT_EQ(pictureOf(board)[0][0], '.');
    // Picture row 3 is y 5 and picture row 4 is y 4, the two destinations planned above.
    EXPECT_EQ(pictureOf(board)[3][0], '1');
    EXPECT_EQ(pictureOf(board)[4][0], '2');
    EXPECT_TRUE(board.isStill());
}

TEST_F(LevelBoardRefillTest, MarksCutAColumnIntoSegmentsThatFallOnTheirOwn) {
    drawBoard(board, {"1", "1", "1", "1", "1", ".", ".", "2", "2"});
    // The P at row 8 feeds the segment that ends at the B on row 4. The X on row 3 starts the next
    // one, so the pieces above cannot drop into it.
    drawMarks(board, {"P", ".", ".", ".", "B", "X", ".", ".", "B"});
    // The holes at rows 2 and 3 lie in the lower segment, whose top produces nothing.
    EXPECT_TRUE(board.refillPass().startedNothing());
    // A hole in the upper segment does get filled: the two pieces above it move down one row and
    // the producer supplies row 8. A spawned piece starts at row 9, just above the board.
    board.removeCandy(0, 6);
    RefillPass pass = board.refillPass();
    EXPECT_EQ(describe(pass.moves),
              (std::vector<std::string>{"fall 0,7->0,6", "fall 0,8->0,7", "spawn 0,9->0,8"}));
}

TEST_F(LevelBoardRefillTest, AHoleUnderALockedCandyWaitsForADiagonalSlide) {
    drawBoard(board, {"1", "a", ".", "2", "2", "2", "2", "2", "2"});
    drawMarks(board, {"P"});
    EXPECT_TRUE(board.refillPass().startedNothing());
    EXPECT_FALSE(board.hasPiece(0, 6)) << "the locked candy does not fall";

    // Column 1 is now full beside the hole at 0,6. The locked candy at 0,7 blocks the way from
    // above, so the 4 at 1,7 goes down and left instead.
    drawBoard(board, {"13", "a4", ".4", "24", "24", "24", "24", "24", "24"});
    drawMarks(board, {"PP"});
    RefillPass pass = board.refillPass();
    EXPECT_EQ(describe(pass.moves), std::vector<std::string>{"slide 1,7->0,6"});
    EXPECT_EQ(pass.moves[0].type, 4);
    // The piece is already stored in its destination cell while it is still sliding, which is why
    // the test can ask for it at 0,6 before land is called.
    EXPECT_EQ(board.pieceAt(0, 6).motion, Motion::Sliding);
    EXPECT_TRUE(board.pieceAt(0, 7).type == 1 && board.pieceAt(0, 7).state == kStateLocked);
    Landing landing = board.land(0, 6);
    EXPECT_FALSE(landing.slidesOn);
    // The slide left a hole at 1,7, and the next pass fills it from column 1's own producer.
    pass = board.refillPass();
    EXPECT_EQ(describe(pass.moves), (std::vector<std::string>{"fall 1,8->1,7", "spawn 1,9->1,8"}));
}

TEST_F(LevelBoardRefillTest, ProducersStackNewPiecesAboveTheTopCell) {
    // The draws 1, 2 and 3 become the types 2, 3 and 4, used from the lowest hole upward.
    strongRandoms = {1, 2, 3};
    drawBoard(board, {".", ".", ".", "2", "2", "2", "2", "2", "2"});
    drawMarks(board, {"P"});
    RefillPass pass = board.refillPass();
    ASSERT_EQ(describe(pass.moves),
              (std::vector<std::string>{"spawn 0,9->0,6", "spawn 0,10->0,7", "spawn 0,11->0,8"}));
    for (const PieceMove& spawn : pass.moves) {
        // Starting rows 9, 10 and 11 less target rows 6, 7 and 8 give 3 for each piece, so the
        // stack keeps its spacing.
        EXPECT_EQ(spawn.cellsToFall, 3) << "they fall as one stack";
    }
    EXPECT_EQ(pass.moves[0].type, 2);
    EXPECT_EQ(pass.moves[1].type, 3);
    EXPECT_EQ(pass.moves[2].type, 4);

    drawBoard(board, {".", "2"});
    drawMarks(board, {"P"});
    pass = board.refillPass();
    ASSERT_EQ(pass.moves.size(), 1u);
    EXPECT_EQ(pass.moves[0].fromY, 9) << "one cell above the producer";
    EXPECT_EQ(pass.moves[0].cellsToFall, 1);
}

TEST_F(LevelBoardRefillTest, OnASleepyStageAboutOneNewPieceInFiveSleeps) {
    // The standard source over 2^31, above 0.8, puts a new piece to sleep.
    standardRandoms = {0, 1717986918, 1717986919, 2147483647, 1000000000};
    for (int stageType : {2, 1}) {
        board.setStageType(stageType);
        drawBoard(board, {".", ".", ".", ".", ".", "2"});
        drawMarks(board, {"P"});
        std::string states;
        for (const PieceMove& spawn : board.refillPass().moves) {
            states += spawn.state == kStateSleeping ? 'z' : '-';
        }
        EXPECT_EQ(states, stageType == 2 ? "--zz-" : "-----") << "stage type " << stageType;
    }
}

TEST_F(LevelBoardRefillTest, AFruitOnAnExitIsCollectedAndItsHoleRefilled) {
    engine::RefPtr<SlotItem> fruits(new SlotItem(kFruitFirst, 2));
    // The pointer holds a reference of its own, so this gives up the one left from new; the item
    // then lives as long as the pointers to it.
    fruits->release();
    board.getTargets().push_back(fruits);
    drawBoard(board, {"1", "2", "F"});
    drawMarks(board, {"P", ".", "E"});
    // The fruit already rests on the exit at row 6, so this one pass both collects it and plans
    // the moves into the cell it leaves.
    RefillPass pass = board.refillPass();
    ASSERT_EQ(pass.fruitsCollected.size(), 1u);
    EXPECT_EQ(pass.fruitsCollected[0].targetIndex, 0);
    EXPECT_EQ(fruits->collected, 1);
    EXPECT_EQ(describe(pass.moves),
              (std::vector<std::string>{"fall 0,7->0,6", "fall 0,8->0,7", "spawn 0,9->0,8"}));

    // This time the fruit has to fall from row 8 to the exit. It is stored at row 6 at once, but
    // can be collected only after land has brought it to rest.
    drawBoard(board, {"F", ".", "."});
    drawMarks(board, {"P", ".", "E"});
    board.refillPass();
    Removal collected;
    EXPECT_FALSE(board.collectFruitAt(0, 6, collected)) << "not while it falls";
    board.land(0, 6);
    EXPECT_TRUE(board.collectFruitAt(0, 6, collected));
    EXPECT_EQ(collected.type, kFruitFirst);
    EXPECT_FALSE(board.hasPiece(0, 6));
}

TEST_F(LevelBoardRefillTest, ALandedPieceSlidesOnIntoAnUnreachableHoleButNotFromABottom) {
    drawBoard(board, {"M.", ".."});
    // Column 0's hole at row 7 is under a block; the piece falling down column 1 passes it.
    board.placePiece(1, 8, 3, 0);
    RefillPass pass = board.refillPass();
    ASSERT_EQ(describe(pass.moves), std::vector<std::string>{"fall 1,8->1,7"});
    board.land(1, 7);
    EXPECT_TRUE(board.pieceAt(1, 7).motion == Motion::Resting) << "no board cell below";

    drawBoard(board, {"M.", ".."});
    // With row 6 switched on, 0,6 is a hole that nothing can reach from above. The 2 at 1,6 stops
    // the falling piece at 1,7, from where the hole is one step down and to the left.
    board.setCellOn(0, 6, true);
    board.setCellOn(1, 6, true);
    board.placePiece(1, 8, 3, 0);
    board.placePiece(1, 6, 2, 0);
    board.refillPass();
    Landing landing = board.land(1, 7);
    ASSERT_TRUE(landing.slidesOn);
    EXPECT_EQ(describe(landing.slide), "slide 1,7->0,6");

    drawBoard(board, {"M.", "..", "  "});
    // The hole at 0,6 is open diagonally again, but the piece now lands on the B at 1,7 and stays
    // there.
    drawMarks(board, {"", " B"});
    board.setCellOn(0, 6, true);
    board.placePiece(1, 8, 3, 0);
    board.refillPass();
    EXPECT_FALSE(board.land(1, 7).slidesOn) << "a bottom keeps its piece";
}

TEST_F(LevelBoardRefillTest, AFallUnderWayIsReaimedWhenTheCellBelowOpens) {
    drawBoard(board, {"3", ".", "2", "1"});
    board.refillPass();
    ASSERT_TRUE(board.pieceAt(0, 7).isMoving());
    // The 3 is on its way from row 8 to row 7. Emptying row 6 under it makes the next pass extend
    // that fall rather than plan one from rest, which the redirected flag reports.
    board.removeCandy(0, 6);
    RefillPass pass = board.refillPass();
    ASSERT_EQ(pass.moves.size(), 1u) << "rows above wait for the next pass";
    EXPECT_EQ(describe(pass.moves[0]), "fall 0,7->0,6");
    EXPECT_TRUE(pass.moves[0].redirected);
}

TEST_F(LevelBoardRefillTest, ATapOnAFullBoardSettlesFullAgain) {
    drawBoard(board, {
                         "123412341",
                         "234123412",
                         "341234123",
                         "412341234",
                         "234123412",
                         "123412341",
                         "112341234",
                         "111234123",
                         "111122341",
                     });
    drawMarks(board, {"PPPPPPPPP"});
    // The group of 1s at the bottom left has 4, 3, 2 and 1 members in rows 0 to 3, ten in all,
    // which earns the colour piece. Producers over all nine columns then make up for the cells
    // emptied.
    TapOutcome outcome = board.tap(0, 0, nullptr);
    ASSERT_EQ(outcome.removedCount, 10);
    settle();
    EXPECT_TRUE(board.isStill());
    for (const std::string& row : pictureOf(board)) {
        EXPECT_EQ(row.find('.'), std::string::npos) << row;
    }
    EXPECT_EQ(board.pieceAt(0, 0).type, kColourPiece) << "the colour piece keeps the tapped cell";
}

}  // namespace
