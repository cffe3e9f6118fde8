/*
 * Turns a loaded tile map into a filled LevelBoard and a LevelMapReading, which holds the counts,
 * exits and column extents found on the way. Map rows count from the top and board rows from the
 * bottom, so each cell is read at one row and stored at another. Reading also changes the map:
 * tiles that become pieces or locks are removed and the board squares are recoloured. The helpers
 * at the end use the results: the counts feed the level's targets, the columns give the shift that
 * centres the board, and the cells' on or off state gives the border tiles.
 */
#include "passmode/LevelMapReader.h"

#include "engine/base/Log.h"
#include "engine/tilemap/TMXLayer.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "passmode/CandyTypes.h"
#include "passmode/LevelMapTiles.h"

namespace passmode {

namespace {

namespace tiles = maptiles;

// Lets the optional layers be absent: a null layer reads as GID 0, which the callers take as no
// tile.
std::uint32_t gidAt(engine::TMXLayer* layer, const engine::Vec2& tile) {
    return layer != nullptr ? layer->getTileGIDAt(tile) : 0;
}

void readStartTile(std::uint32_t gid, int x, int y, LevelBoard& board, LevelMapReading& reading) {
    if (gid == 0) {
        return;
    }
    // Relies on columns being read from left to right: the first marked one is kept and the last
    // simply overwritten. Marks in columns 2 to 6 give 2 and 6. Any tile here counts, even one the
    // switch ignores.
    reading.firstColumn = reading.firstColumn < 0 ? x : reading.firstColumn;
    reading.lastColumn = x;
    switch (gid) {
        case tiles::kProducer:
            board.setCellMark(x, y, kMarkProducer);
            reading.columnTopRow[x] = y;
            break;
        case tiles::kBottom:
            board.setCellMark(x, y, kMarkBottom);
            // Rows are read from the top down, so with several bottom or exit marks in a column
            // the lowest one stays recorded.
            reading.columnBottomRow[x] = y;
            break;
        case tiles::kExit:
            board.setCellMark(x, y, kMarkExit);
            reading.columnBottomRow[x] = y;
            reading.exitCells.emplace_back(x, y);
            break;
        case tiles::kTop:
            board.setCellMark(x, y, kMarkTop);
            break;
        default:
            break;
    }
}

// A "candy" tile with properties presets its cell (or keeps it empty); answers whether it did.
bool readCandyTile(engine::TMXTiledMap& map, engine::TMXLayer* candy, const engine::Vec2& tile,
                   int x, int y, LevelBoard& board) {
    std::uint32_t gid = gidAt(candy, tile);
    if (gid == 0) {
        return false;
    }
    const engine::ValueMap& properties = map.getPropertiesForGID(gid);
    // Answering false here lets the caller fill the cell at random.
    if (properties.empty()) {
        return false;
    }
    auto color = properties.find(tiles::kColorProperty);
    if (color != properties.end()) {
        candy->removeTileAt(tile);
        // A block placed earlier keeps the cell, but the tile is removed all the same. The same
        // test below makes colour win when a tile has both properties.
        if (!board.hasPiece(x, y)) {
            board.placePiece(x, y, color->second.asInt(), kStatePlain);
        }
    }
    auto sleep = properties.find(tiles::kSleepProperty);
    if (sleep != properties.end()) {
        candy->removeTileAt(tile);
        if (!board.hasPiece(x, y)) {
            board.placePiece(x, y, sleep->second.asInt(), kStateSleeping);
        }
    }
    // True even if nothing was placed, so a tile with other properties keeps its cell empty
    // instead of getting a random candy.
    return true;
}

// Has to run after the cell's block and candy are placed, since a lock needs a piece to hold. A
// kNoIce tile is removed and leaves no lock.
void readIceTile(engine::TMXLayer* ice, const engine::Vec2& tile, int x, int y,
                 const std::string& mapName, LevelBoard& board, LevelMapReading& reading) {
    std::uint32_t gid = gidAt(ice, tile);
    if (gid != tiles::kLock && gid != tiles::kNoIce) {
        return;
    }
    ice->removeTileAt(tile);
    if (gid != tiles::kLock || !board.hasPiece(x, y)) {
        return;
    }
    const BoardPiece& piece = board.pieceAt(x, y);
    // A lock on anything but a candy could never open.
    if (!isNormalCandyType(piece.type)) {
        engine::logError(
            "%s: ice at column %d, row %d lies on a piece of type %d, not a candy; "
            "ignored",
            mapName.c_str(), x, y, piece.type);
        return;
    }
    board.setPieceType(x, y, piece.type, kStateLocked);
    // Counts only locks really set, so a target filled from this number does not ask for ignored
    // ones.
    ++reading.lockedCount;
}

}  // namespace

// The board and the reading are reset before the checks, so after a false result neither holds
// anything from an earlier level.
bool readLevelMap(engine::TMXTiledMap& map, const std::string& mapName, LevelBoard& board,
                  LevelMapReading& reading) {
    engine::TMXLayer* title = map.getLayer(tiles::kTitleLayer);
    engine::TMXLayer* start = map.getLayer(tiles::kStartLayer);
    board.clear();
    reading = LevelMapReading();
    if (title == nullptr || start == nullptr) {
        engine::logError("%s: the map has no layer \"%s\"", mapName.c_str(),
                         title == nullptr ? "title" : "start");
        return false;
    }
    for (engine::TMXLayer* layer : {title, start}) {
        const engine::Size& size = layer->getLayerSize();
        if (size.width != kBoardSize || size.height != kBoardSize) {
            engine::logError("%s: layer \"%s\" is %g x %g cells, not 9 x 9", mapName.c_str(),
                             layer->getLayerName().c_str(), size.width, size.height);
            return false;
        }
    }
    engine::TMXLayer* candy = map.getLayer(tiles::kCandyLayer);
    engine::TMXLayer* ice = map.getLayer(tiles::kIceLayer);
    engine::TMXLayer* block = map.getLayer(tiles::kBlockLayer);
    for (int x = 0; x < kBoardSize; ++x) {
        for (int i = 0; i < kBoardSize; ++i) {
            // Map row 0 is the top and becomes board row 8; map row 8 becomes board row 0.
            const int y = kBoardSize - 1 - i;
            const engine::Vec2 tile(static_cast<float>(x), static_cast<float>(i));
            readStartTile(start->getTileGIDAt(tile), x, y, board, reading);
            const bool on = title->getTileGIDAt(tile) != 0;
            board.setCellOn(x, y, on);
            if (on) {
                // Squares alternate by parity: column 0, map row 0 is light and column 1, map row
                // 0 is dark. The on state is read first, because this overwrites the GID it comes
                // from.
                title->setTileGID(x % 2 == i % 2 ? tiles::kLightSquare : tiles::kDarkSquare, tile);
            }
            const std::uint32_t blockGid = gidAt(block, tile);
            // A missing block layer reads as GID 0, so blockPieceType must answer 0 for that GID,
            // or the null layer would be used below.
            if (int type = tiles::blockPieceType(blockGid)) {
                block->removeTileAt(tile);
                // A block off the board would be a piece nobody can reach or count.
                if (on && !board.hasPiece(x, y)) {
                    board.placePiece(x, y, type, kStatePlain);
                }
                if (on && tiles::isCountedObstacle(blockGid)) {
                    ++reading.obstacleCount;
                }
            }
            // The order of the conditions matters: readCandyTile runs on each board cell, even
            // under a block, so that its preset tile is removed. A random candy follows only if it
            // answers false and the cell is still empty.
            if (on && !readCandyTile(map, candy, tile, x, y, board) && !board.hasPiece(x, y)) {
                board.placePiece(x, y, board.randomFillType(x, y), kStatePlain);
            }
            readIceTile(ice, tile, x, y, mapName, board, reading);
        }
    }
    return true;
}

void applyMapTargetCounts(TargetList& targets, const LevelMapReading& reading) {
    auto first = [&targets](int type) -> SlotItem* {
        for (const engine::RefPtr<SlotItem>& target : targets) {
            if (target->type == type) {
                return target.get();
            }
        }
        return nullptr;
    };
    if (SlotItem* locks = first(kLockMarker)) {
        locks->required = reading.lockedCount;
    }
    // Only the first block kind found, in this order, gets the map's whole obstacle count. With 12
    // obstacles and targets for two and three layers, the two-layer target gets 12 and the other
    // keeps its number.
    for (int type : {kBlockOneLayer, kBlockTwoLayers, kBlockThreeLayers}) {
        if (SlotItem* blocks = first(type)) {
            blocks->required = reading.obstacleCount;
            return;
        }
    }
}

// Describes the four cells meeting at a grid corner as a number from 0 to 15: upper left adds 1,
// upper right 2, lower left 4, lower right 8. With only cell (l, k) on the result is 2, with all
// four on it is 15. For l or k of 0 it asks isCellOn about index -1.
int borderTileNumber(const LevelBoard& board, int l, int k) {
    return (board.isCellOn(l - 1, k) ? 1 : 0) | (board.isCellOn(l, k) ? 2 : 0) |
           (board.isCellOn(l - 1, k - 1) ? 4 : 0) | (board.isCellOn(l, k - 1) ? 8 : 0);
}

// Returns half the distance between the middle of the width and the middle of the marked columns.
// With columns 0 to 6 and a width of nine cells the middles are 4.5 and 3.5 cells, so the shift is
// half a cell to the right.
float centringShift(const LevelMapReading& reading, float width) {
    float usedMiddle = (reading.firstColumn + reading.lastColumn) * kCellSize / 2 + kCellSize / 2;
    return 0.5f * (width / 2 - usedMiddle);
}

}  // namespace passmode
