#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "passmode/LevelBoard.h"

namespace engine {
class TMXTiledMap;
}

namespace passmode {

// What reading a level's tiled map found besides the board itself.
struct LevelMapReading {
    std::vector<std::pair<int, int>> exitCells;  // cells marked exit, each with an arrow below
    // Per column, the row of the last producer and of the last bottom or exit read top down.
    std::array<int, kBoardSize> columnTopRow{};
    std::array<int, kBoardSize> columnBottomRow{};
    int obstacleCount = 0;  // layered blocks placed on the board
    int lockedCount = 0;    // candies locked by ice
    int firstColumn = -1;   // first and last columns holding any "start" tile
    int lastColumn = -1;
};

// Reads a level map into `board` (cells, marks, preset pieces, locks, the random fill of the
// rest, drawn from the board's candy types) and rewrites the map for display: the "title" layer
// becomes a checkerboard, the tiles that became pieces are removed, "start" stays as it is.
// Answers false with one error line naming `mapName` when the layers "title" or "start" are
// missing or the map is not 9 × 9 cells; the board is then left empty.
bool readLevelMap(engine::TMXTiledMap& map, const std::string& mapName, LevelBoard& board,
                  LevelMapReading& reading);

// The required counts the map gives: locks to the first lock target, layered blocks to the
// first target of type 1007, else of 1008, else of 1009.
void applyMapTargetCounts(TargetList& targets, const LevelMapReading& reading);

// The border picture number of lattice corner (l, k), 0 … 15 (0: no picture): 1 for the cell
// to its upper left on the board, 2 upper right, 4 lower left, 8 lower right.
int borderTileNumber(const LevelBoard& board, int l, int k);

// How far the board layer moves sideways so the used columns sit in the middle; `width` is the
// board layer's content width.
float centringShift(const LevelMapReading& reading, float width);

}  // namespace passmode
