/*
 * Checks the search for a possible move and the reshuffle of the candies. Both walk the board
 * column by column from the left, each column from the bottom, and the expected cells depend on
 * that order. The search only reads the board; the reshuffle writes new types as it goes, so later
 * cells see the earlier results.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoardPicture.h"

namespace {

using namespace passmode;
using LevelBoardHintTest = LevelBoardFixture;

TEST_F(LevelBoardHintTest, TheSearchFindsTheFirstCandyColumnByColumnWithAPartnerOfItsType) {
    struct Case {
        std::vector<const char*> rows;
        int found;  // cell code, or −1
        const char* why;
    };
    // In the fifth board the 6 at (2, 7) matches the 6 to its right and is met before the 5s of
    // column 4 and the 1s at the top right.
    const std::vector<Case> cases = {
        {{"565656565", "656565656", "565656565"}, -1, "no two neighbours match"},
        {{"5656..565", "6565..656", "TT565O565", "OW656W656"}, -1, "power pieces make no move"},
        {{"56565656", "6aa56565"}, cellCode(1, 7), "two locked candies are a move"},
        {{"56565656", "65s16565"}, cellCode(2, 7), "a sleeping candy is a move"},
        {{"56565611", "65665565"}, cellCode(2, 7), "the lower of a pair of column 2"},
        {{"56565656", "6565655", "5656565"}, cellCode(5, 7), "the left cell of a pair first"},
        {{"KK565656", "FF656565", "CC565656"}, -1, "obstacles, fruits and cakes are no move"},
    };
    for (const Case& c : cases) {
        // Rows of a vector cannot go through drawBoard, which takes an initializer list. Cells
        // past the end of a short row stay off the board.
        board.clear();
        int y = kBoardSize - 1;
        for (const char* row : c.rows) {
            for (int x = 0; row[x] != 0; ++x) {
                board.setCellOn(x, y, true);
                int state = 0;
                if (int type = pieceTypeOf(row[x], state)) {
                    board.placePiece(x, y, type, state);
                }
            }
            --y;
        }
        EXPECT_EQ(board.findSolution(), c.found) << c.why;
    }
}

TEST_F(LevelBoardHintTest, AReshuffleRecoloursOnlyPlainCandiesAvoidingThreeInALine) {
    // With two types, ruling out 1 leaves only 2, so each result is certain.
    board.setCandyTypes({1, 2});
    strongRandoms.assign(20, 0);  // the first type left after the exclusions
    drawBoard(board, {
                         "aa2......",
                         ".........",
                         "sTFKQWOC2",
                         ".........",
                         "121......",
                     });
    const CellList recoloured = board.shuffleCandys();
    // A cell is listed even when its type comes out unchanged, as at (0, 4), which stays 1.
    EXPECT_EQ(recoloured, (CellList{cellCode(0, 4), cellCode(1, 4), cellCode(2, 4), cellCode(2, 8),
                                    cellCode(8, 6)}));
    const std::vector<std::string> picture = pictureOf(board);
    // The locked pair of 1s keeps (2, 8) from becoming a 1; (2, 4) sees the two 1s just made
    // to its left.
    EXPECT_EQ(picture[0], "aa2......");
    EXPECT_EQ(picture[2], "sTFKQWOC1") << "sleeping, power, fruit, obstacle and cake pieces stay";
    EXPECT_EQ(picture[4], "112......");
}

}  // namespace
