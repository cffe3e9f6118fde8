/*
 * Checks how a drawn level becomes a playing board: read() writes the drawing to a new file, loads
 * it as a tiled map and passes it to readLevelMap, which fills the shared board and the reading
 * with marks, pieces and counts. The tests then look at three places: the board cells, the
 * reading's totals and column limits, and the map's own layers, whose tiles are erased once they
 * have become pieces. Drawings and tile coordinates count rows from the top, board rows from the
 * bottom, so tile row r is board row 8 - r. The last tests cover targets, border pictures and
 * centring.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "BoardPicture.h"
#include "LevelMapFixture.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/tilemap/TMXLayer.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "passmode/LevelMapReader.h"
#include "support/LogCapture.h"

namespace {

using namespace passmode;

// Maps written into a temporary folder and read through the engine's tiled-map reader.
class LevelMapReaderTest : public LevelBoardFixture {
protected:
    void SetUp() override {
        LevelBoardFixture::SetUp();
        char pattern[] = "/tmp/jellyrun-maps-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
    }
    // Draining the pool releases the maps made during the test while the folder and the base
    // fixture still exist; after that the map pointer must not be used.
    void TearDown() override {
        engine::AutoreleasePool::getInstance().drain();
        std::filesystem::remove_all(folder);
        LevelBoardFixture::TearDown();
    }

    // Reads a drawn map; the map node stays available as `map` until the test ends.
    bool read(const LevelMapDrawing& drawing) {
        // The counter gives each read its own file, m1.tmx, then m2.tmx, so a second read in one
        // test cannot pick up the first drawing. A map that fails to load is reported and gives
        // false, without being dereferenced.
        std::string path = folder + "/m" + std::to_string(++count) + ".tmx";
        writeLevelMap(path, drawing);
        map = engine::TMXTiledMap::create(path);
        EXPECT_NE(map, nullptr);
        return map != nullptr && readLevelMap(*map, path, board, reading);
    }

    std::string folder;
    int count = 0;
    // Borrowed from the autorelease pool, not owned. It points to the map read last.
    engine::TMXTiledMap* map = nullptr;
    LevelMapReading reading;
};

TEST_F(LevelMapReaderTest, TileRowsAreReadFromTheTopAndMarkTheCells) {
    LevelMapDrawing drawing;
    drawing.title = fullBoard();
    // Tile row 3 is board row 5 and tile row 8 is board row 0. Column 0 thus has producers in
    // board rows 8 and 5, and its top row is 5.
    drawing.start = {"P X  P", "", "", "P", "     +", "", "", "", "B E"};
    ASSERT_TRUE(read(drawing));
    EXPECT_EQ(board.getCellMark(0, 8), kMarkProducer) << "tile row 0 is board row 8";
    EXPECT_EQ(board.getCellMark(2, 8), kMarkTop);
    EXPECT_EQ(board.getCellMark(0, 0), kMarkBottom);
    EXPECT_EQ(board.getCellMark(2, 0), kMarkExit);
    EXPECT_EQ(board.getCellMark(5, 4), kMarkNone) << "another GID marks nothing";
    EXPECT_EQ(reading.columnTopRow[0], 5) << "the lower of two producers";
    EXPECT_EQ(reading.columnTopRow[5], 8);
    EXPECT_EQ(reading.columnBottomRow[2], 0);
    // An exit is stored as column first, then row.
    EXPECT_EQ(reading.exitCells, (std::vector<std::pair<int, int>>{{2, 0}}));
    EXPECT_EQ(reading.firstColumn, 0);
    EXPECT_EQ(reading.lastColumn, 5) << "the other GID counts for the centring";
}

TEST_F(LevelMapReaderTest, TheTitleLayerShapesTheBoardAndBecomesACheckerboard) {
    LevelMapDrawing drawing;
    drawing.title = {" ####### ", "#########", "#########", "#########", "#########",
                     "#########", "#########", "#########", " ####### "};
    drawing.start = {" PPPPPPP "};
    ASSERT_TRUE(read(drawing));
    EXPECT_FALSE(board.isCellOn(0, 8));
    EXPECT_FALSE(board.hasPiece(0, 8));
    EXPECT_TRUE(board.isCellOn(1, 8));
    EXPECT_FALSE(board.isCellOn(8, 0));
    engine::TMXLayer* title = map->getLayer("title");
    // In the tiles checked, a cell whose column and row add up to an odd number gets GID 2 and an
    // even sum keeps GID 1: (1,0) gives 2, (2,0) and (1,1) give 1. A tile off the board stays 0.
    EXPECT_EQ(title->getTileGIDAt(engine::Vec2(1, 0)), 2u);
    EXPECT_EQ(title->getTileGIDAt(engine::Vec2(2, 0)), 1u);
    EXPECT_EQ(title->getTileGIDAt(engine::Vec2(1, 1)), 1u);
    EXPECT_EQ(title->getTileGIDAt(engine::Vec2(0, 0)), 0u);
    int pieces = 0;
    for (int x = 0; x < kBoardSize; ++x) {
        for (int y = 0; y < kBoardSize; ++y) {
            pieces += board.hasPiece(x, y) ? 1 : 0;
            if (board.hasPiece(x, y)) {
                EXPECT_TRUE(isNormalCandyType(board.pieceAt(x, y).type));
            }
        }
    }
    // The 81 cells less the four missing corners leave 77.
    EXPECT_EQ(pieces, 77) << "every board cell is filled at random";
}

TEST_F(LevelMapReaderTest, BlocksBecomePiecesAndLayeredOnesCountAsObstacles) {
    LevelMapDrawing drawing;
    // The tenth character is cut off when the layer is written. The third row leaves columns 0 to
    // 2 off the board, which puts the first L of the block drawing on no cell.
    drawing.title = {"##########", "#########", "   ######"};
    drawing.start = {"PPPPPPPPP"};
    drawing.block = {"QKLMzFGCD", "RST", "L  K"};
    ASSERT_TRUE(read(drawing));
    // -1 stands for the z tile, which makes no piece of its own, so its cell gets a random candy
    // like a cell without a block.
    const std::vector<int> expected = {
        kQklBlocker,     kBlockOneLayer, kBlockTwoLayers, kBlockThreeLayers, -1, kFruitFirst,
        kFruitFirst + 1, kCake,          kDonut};
    for (int x = 0; x < kBoardSize; ++x) {
        if (expected[x] > 0) {
            EXPECT_EQ(board.pieceAt(x, 8).type, expected[x]) << x;
        } else {
            EXPECT_TRUE(isNormalCandyType(board.pieceAt(x, 8).type)) << "GID 8 places nothing";
        }
    }
    EXPECT_EQ(board.pieceAt(0, 7).type, kBreadOneLayer);
    EXPECT_EQ(board.pieceAt(2, 7).type, kBreadThreeLayers);
    EXPECT_EQ(board.pieceAt(3, 6).type, kBlockOneLayer);
    // A block off the board makes no piece and counts nothing.
    EXPECT_FALSE(board.hasPiece(0, 6));
    // Four are K, L and M in the top row and the K at column 3 of the third row. The three breads
    // are not counted, and neither is the L off the board.
    EXPECT_EQ(reading.obstacleCount, 4);
    engine::TMXLayer* block = map->getLayer("block");
    EXPECT_EQ(block->getTileGIDAt(engine::Vec2(1, 0)), 0u) << "the tile became the piece";
    // The tile off the board is erased too, although no piece was made from it.
    EXPECT_EQ(block->getTileGIDAt(engine::Vec2(0, 2)), 0u);
    EXPECT_EQ(block->getTileGIDAt(engine::Vec2(4, 0)), 8u) << "an unknown GID stays";
}

TEST_F(LevelMapReaderTest, CandyTilesPresetTheirCellsAndIceLocksCandiesOnly) {
    LevelMapDrawing drawing;
    drawing.title = fullBoard();
    drawing.start = {"PPPPPPPPP"};
    drawing.candy = {"cse n"};
    drawing.block = {"    K"};
    drawing.ice = {"IIIIIo", "I"};
    // The capture must start before the read, since the complaint about ice over a block is
    // written while reading.
    testsupport::LogCapture capture;
    ASSERT_TRUE(read(drawing));
    std::string errors = capture.takeErrors();
    EXPECT_EQ(board.pieceAt(0, 8).type, 3);
    EXPECT_EQ(board.pieceAt(0, 8).state, kStateLocked) << "the preset candy is locked";
    EXPECT_EQ(board.pieceAt(1, 8).type, 4);
    EXPECT_EQ(board.pieceAt(1, 8).state, kStateLocked) << "a sleeping candy can be locked too";
    // This cell has ice over it as well, but with no piece there is nothing to lock.
    EXPECT_FALSE(board.hasPiece(2, 8)) << "properties without either key keep the cell empty";
    EXPECT_TRUE(isNormalCandyType(board.pieceAt(3, 8).type));
    EXPECT_EQ(board.pieceAt(4, 8).type, kBlockOneLayer);
    EXPECT_EQ(board.pieceAt(4, 8).state, kStatePlain) << "ice over a block is ignored";
    EXPECT_NE(errors.find("ice at column 4, row 8"), std::string::npos) << errors;
    EXPECT_TRUE(isNormalCandyType(board.pieceAt(5, 8).type)) << "no properties: random";
    EXPECT_EQ(board.pieceAt(5, 8).state, kStatePlain) << "GID 4 of the ice is no lock";
    EXPECT_EQ(board.pieceAt(0, 7).state, kStateLocked);
    // The locks are at columns 0, 1 and 3 of the top row and column 0 of the row below. The ice
    // over the empty cell, the ice over the block and the GID 4 tile add nothing.
    EXPECT_EQ(reading.lockedCount, 4);
    EXPECT_EQ(map->getLayer("ice")->getTileGIDAt(engine::Vec2(5, 0)), 0u);
    EXPECT_EQ(map->getLayer("candy")->getTileGIDAt(engine::Vec2(0, 0)), 0u);

    drawBoard(board, {"1"});
    // The same sleeping tile without ice keeps its sleeping state; above, the lock had replaced
    // it. The empty ice drawing leaves that layer out of the file, and the read still succeeds.
    drawing.candy = {"s"};
    drawing.ice = {};
    ASSERT_TRUE(read(drawing));
    EXPECT_EQ(board.pieceAt(0, 8).type, 4);
    EXPECT_EQ(board.pieceAt(0, 8).state, kStateSleeping);
}

TEST_F(LevelMapReaderTest, TheRandomFillPutsNoThirdEqualCandyInALine) {
    board.setCandyTypes({3, 4});
    // Everything the source says picks type 3 unless 3 is excluded.
    strongRandoms = std::vector<std::uint32_t>(81, 0);
    LevelMapDrawing drawing;
    drawing.title = fullBoard();
    drawing.start = {"PPPPPPPPP"};
    // The presets put 3s at columns 0 and 1 of board row 8 and at column 0 of rows 7 and 6. They
    // may form a line of three themselves; only the random fill avoids one. Cell (1,7) has a
    // single 3 to its left and a single one above, so 3 is still allowed there.
    drawing.candy = {"cc", "c", "c"};
    ASSERT_TRUE(read(drawing));
    EXPECT_EQ(board.pieceAt(2, 8).type, 4) << "two 3s to its left";
    EXPECT_EQ(board.pieceAt(0, 5).type, 4) << "two 3s above it";
    EXPECT_EQ(board.pieceAt(1, 7).type, 3) << "no pair in line";

    board.setCandyTypes({2, 5});
    // The slot is the type minus one: slots 1 and 4 exclude types 2 and 5, the only candidates.
    // The call must still return one of them, so an exclusion is a wish and not a guarantee.
    int excludedBoth[10] = {0, 1, 0, 0, 1};
    int type = board.getRandomCandyType(excludedBoth);
    EXPECT_TRUE(type == 2 || type == 5) << "every candidate excluded still gives one";
}

TEST_F(LevelMapReaderTest, TheMapGivesTheLockAndObstacleTargetsTheirCounts) {
    LevelMapDrawing drawing;
    drawing.title = fullBoard();
    drawing.start = {"PPPPPPPPP"};
    drawing.block = {"KKK"};
    drawing.ice = {"   II"};
    ASSERT_TRUE(read(drawing));
    // The text is a list of pairs, type then required number. The map has three blocks and two
    // locks, so 1007 goes from 0 to 3 and 1201 from 9 to 2, while the plain candy target keeps its
    // 20.
    TargetList targets = parseTargets("1007,0,3,20,1201,9");
    applyMapTargetCounts(targets, reading);
    EXPECT_EQ(targets[0]->required, 3);
    EXPECT_EQ(targets[1]->required, 20);
    EXPECT_EQ(targets[2]->required, 2);

    // Only one target takes the obstacle count: 1008 gets the 3 and 1009 keeps its 0.
    TargetList onlyTwoLayers = parseTargets("1008,0,1009,0");
    applyMapTargetCounts(onlyTwoLayers, reading);
    EXPECT_EQ(onlyTwoLayers[0]->required, 3) << "1008 takes the count when there is no 1007";
    EXPECT_EQ(onlyTwoLayers[1]->required, 0);

    TargetList lone = parseTargets("1,30,2");
    ASSERT_EQ(lone.size(), 1u) << "the trailing lone number is dropped";
    EXPECT_EQ(lone[0]->type, 1);
    EXPECT_EQ(lone[0]->required, 30);
    EXPECT_TRUE(parseTargets(nullptr).empty());
    EXPECT_TRUE(parseTargets("").empty());
}

TEST_F(LevelMapReaderTest, AMapWithoutItsRequiredLayersIsRefused) {
    LevelMapDrawing drawing;
    // With no start rows the layer is missing from the file. The title is complete, yet the
    // refused read leaves the centre cell off.
    drawing.title = fullBoard();
    testsupport::LogCapture capture;
    EXPECT_FALSE(read(drawing));
    std::string errors = capture.takeErrors();
    EXPECT_NE(errors.find("no layer \"start\""), std::string::npos) << errors;
    EXPECT_FALSE(board.isCellOn(4, 4));
}

// Corner (x, y) is the lower left corner of cell (x, y), so both run from 0 to 9. The cells around
// it add 1 for upper left, 2 for upper right, 4 for lower left and 8 for lower right. On a full
// board a bottom edge corner has only the upper two, 1 + 2 = 3, and a top edge corner only the
// lower two, 4 + 8 = 12.
TEST_F(LevelMapReaderTest, BorderPicturesFollowTheFourCellsAroundEachCorner) {
    drawBoard(board, {"#########", "#########", "#########", "#########", "#########", "#########",
                      "#########", "#########", "#########"});
    EXPECT_EQ(borderTileNumber(board, 4, 4), 15);
    EXPECT_EQ(borderTileNumber(board, 3, 0), 3) << "along the bottom edge";
    EXPECT_EQ(borderTileNumber(board, 3, 9), 12) << "along the top edge";
    EXPECT_EQ(borderTileNumber(board, 0, 0), 2);
    drawBoard(board, {"", "", "", "", "    #"});
    EXPECT_EQ(borderTileNumber(board, 4, 4), 2) << "lower left";
    EXPECT_EQ(borderTileNumber(board, 5, 4), 1) << "lower right";
    EXPECT_EQ(borderTileNumber(board, 4, 5), 8) << "upper left";
    EXPECT_EQ(borderTileNumber(board, 5, 5), 4) << "upper right";
    EXPECT_EQ(borderTileNumber(board, 6, 6), 0);
}

TEST_F(LevelMapReaderTest, TheUsedColumnsAreCentred) {
    LevelMapReading used;
    used.firstColumn = 0;
    used.lastColumn = 8;
    EXPECT_FLOAT_EQ(centringShift(used, 315), 0);
    used.firstColumn = 2;
    used.lastColumn = 6;
    EXPECT_FLOAT_EQ(centringShift(used, 315), 0);
    used.firstColumn = 0;
    used.lastColumn = 4;
    // With a width of 315 a column is 35 wide. Columns 0 to 4 have their middle at 2.5 * 35 = 87.5
    // and the board has its middle at 157.5; the shift is half of that difference, 35. Columns 2
    // to 6 are already in the middle and give 0.
    EXPECT_FLOAT_EQ(centringShift(used, 315), 0.5f * (157.5f - 87.5f));
}

}  // namespace
