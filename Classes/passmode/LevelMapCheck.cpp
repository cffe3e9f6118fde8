/*
 * Checks a parsed level map for mistakes without building a board: it appends what it finds to the
 * caller's problem list and returns a census of the map's pieces, obstacles and locks. Each call
 * runs one checker, which first finds the layers, then merges them cell by cell into a grid, and
 * last examines that grid for column refill and for fruits that cannot leave. The later checks
 * read only the grid, so they have to follow the merge. A wrong map size, a missing required layer
 * or a layer of the wrong size ends the run before any cell is read.
 */
#include <array>
#include <queue>

#include "engine/tilemap/TMXMapInfo.h"
#include "passmode/LevelCheckRules.h"
#include "passmode/LevelMapTiles.h"

namespace passmode {

namespace {

using maptiles::kBoardSize;

// One cell as the board will set it up, indexed [column][tile row from the top].
struct Cell {
    // A cell off the board keeps mark 0 and piece 0, because the readers below report such tiles
    // instead of storing them.
    bool onBoard = false;
    std::uint32_t mark = 0;
    // The preset piece, kRandomCandy for a cell the board fills at random, 0 for an empty one.
    int piece = 0;
};
// Negative, so that the test for piece > 0 in readCells leaves random cells out of the piece
// census while they still differ from empty ones.
constexpr int kRandomCandy = -1;
using Grid = std::array<std::array<Cell, kBoardSize>, kBoardSize>;

// Meant for one run: the census and the grid are filled in place and never reset. It holds
// references to the map and the problem list and pointers to the map's layers, so both objects
// must outlive it.
class MapChecker {
public:
    MapChecker(const engine::TMXMapInfo& map, int level, LevelProblems& problems)
        : map(map), level(level), problems(problems) {}

    // All five layers are looked up before the early return, so one run reports the problems of
    // every layer at once. `blocked` is tested besides the two null checks because an optional
    // layer of the wrong size also has to stop the run.
    MapCensus run() {
        const engine::Size& size = map.getMapSize();
        if (size.width != kBoardSize || size.height != kBoardSize) {
            add("size",
                "the map is " + std::to_string(static_cast<int>(size.width)) + " x " +
                    std::to_string(static_cast<int>(size.height)) + " cells, not 9 x 9",
                true);
            return census;
        }
        title = layer(maptiles::kTitleLayer, true);
        start = layer(maptiles::kStartLayer, true);
        block = layer(maptiles::kBlockLayer, false);
        candy = layer(maptiles::kCandyLayer, false);
        ice = layer(maptiles::kIceLayer, false);
        if (title == nullptr || start == nullptr || blocked) {
            return census;
        }
        readCells();
        checkProducers();
        checkFruits();
        return census;
    }

private:
    void add(const std::string& field, std::string message, bool blocksPlay) {
        problems.push_back({levelMapFile(level), level, field, std::move(message), blocksPlay});
    }

    // Findings tied to a cell are reported as not blocking play; those that block it go through
    // add directly.
    void addAt(const char* field, int x, int row, const std::string& message) {
        add(field,
            message + " at column " + std::to_string(x) + ", row " + std::to_string(row) +
                " from the top",
            false);
    }

    // The layer of that name when it is usable; a missing required layer or a layer of another
    // size blocks play.
    const engine::TMXLayerInfo* layer(const char* name, bool required) {
        // The first layer with the name decides; a second one of the same name is not looked at.
        for (const engine::TMXLayerInfo& info : map.getLayers()) {
            if (info.name != name) {
                continue;
            }
            if (info.width != kBoardSize || info.height != kBoardSize) {
                add(std::string("layer \"") + name + "\"", "not 9 x 9 cells", true);
                blocked = true;
                return nullptr;
            }
            return &info;
        }
        if (required) {
            add(std::string("layer \"") + name + "\"", "missing", true);
        }
        // A missing optional layer is no problem in itself: its null pointer makes gidAt answer 0
        // for each cell, as if the layer were empty.
        return nullptr;
    }

    // GIDs are stored row by row from the top, so column 4, row 2 is index 2 * 9 + 4 = 22. The
    // mask removes the flip flags kept in the high bits; without it a flipped tile would not equal
    // its plain GID.
    static std::uint32_t gidAt(const engine::TMXLayerInfo* info, int x, int row) {
        if (info == nullptr) {
            return 0;
        }
        return info->gids[static_cast<std::size_t>(row) * kBoardSize +
                          static_cast<std::size_t>(x)] &
               engine::kTMXFlippedMask;
    }

    // The order within a cell matters: the mark, candy and ice readers need onBoard, candy yields
    // to a block already there, and ice judges the piece the other two left. The census counts the
    // piece only once it is settled.
    void readCells() {
        for (int x = 0; x < kBoardSize; ++x) {
            for (int row = 0; row < kBoardSize; ++row) {
                Cell& cell = cells[x][row];
                cell.onBoard = gidAt(title, x, row) != 0;
                readMark(cell, x, row);
                readBlock(cell, x, row);
                readCandy(cell, x, row);
                readIce(cell, x, row);
                if (cell.onBoard && cell.piece > 0) {
                    ++census.pieces[cell.piece];
                }
            }
        }
    }

    void readMark(Cell& cell, int x, int row) {
        std::uint32_t gid = gidAt(start, x, row);
        if (gid == 0) {
            return;
        }
        // The accepted marks are taken as one unbroken GID range from kProducer to kTop, so a new
        // mark has to lie inside it.
        if (gid < maptiles::kProducer || gid > maptiles::kTop) {
            addAt("layer \"start\"", x, row, "GID " + std::to_string(gid) + " is no cell mark");
        } else if (!cell.onBoard) {
            addAt("layer \"start\"", x, row, "a cell mark off the board");
        } else {
            cell.mark = gid;
        }
    }

    void readBlock(Cell& cell, int x, int row) {
        std::uint32_t gid = gidAt(block, x, row);
        if (gid == 0) {
            return;
        }
        if (maptiles::isCountedObstacle(gid)) {
            ++census.obstacles;
        }
        int type = maptiles::blockPieceType(gid);
        if (type == 0) {
            addAt("layer \"block\"", x, row, "GID " + std::to_string(gid) + " is no block");
        } else if (!cell.onBoard) {
            addAt("layer \"block\"", x, row, "a block off the board");
        } else {
            cell.piece = type;
        }
    }

    // A cell without a candy tile, or with one that has no properties, becomes random unless a
    // block holds it. A tile with properties never leads to a random fill: if it has neither key,
    // the cell stays empty.
    void readCandy(Cell& cell, int x, int row) {
        if (!cell.onBoard) {
            if (gidAt(candy, x, row) != 0) {
                addAt("layer \"candy\"", x, row, "a candy off the board");
            }
            return;
        }
        std::uint32_t gid = gidAt(candy, x, row);
        const engine::ValueMap& properties = map.getPropertiesForGID(gid);
        if (gid == 0 || properties.empty()) {
            if (cell.piece == 0) {
                cell.piece = kRandomCandy;
            }
            return;
        }
        // Colour comes first, so it wins on a tile that has both keys. Each type is checked even
        // if a block already fills the cell, and an unplaceable one blocks play.
        for (const char* key : {maptiles::kColorProperty, maptiles::kSleepProperty}) {
            auto found = properties.find(key);
            if (found == properties.end()) {
                continue;
            }
            int type = found->second.asInt();
            if (!piecetypes::isPlaceable(type)) {
                add("layer \"candy\"",
                    "GID " + std::to_string(gid) + " places type " + std::to_string(type) +
                        ", which the game has no piece for",
                    true);
            } else if (cell.piece == 0) {
                cell.piece = type;
            }
        }
    }

    void readIce(Cell& cell, int x, int row) {
        std::uint32_t gid = gidAt(ice, x, row);
        if (gid == 0) {
            return;
        }
        if (gid != maptiles::kLock && gid != maptiles::kNoIce) {
            addAt("layer \"ice\"", x, row, "GID " + std::to_string(gid) + " is no ice");
        } else if (!cell.onBoard) {
            addAt("layer \"ice\"", x, row, "ice off the board");
        } else if (gid == maptiles::kLock) {
            // A random cell counts as lockable because the board will put a candy there; an empty
            // cell or a block does not.
            if (cell.piece == kRandomCandy || piecetypes::isCandy(cell.piece)) {
                ++census.locks;
            } else {
                addAt("layer \"ice\"", x, row, "a lock on a piece that is no candy");
            }
        }
    }

    // Columns refill from a producer at their top; a top mark says a column is meant not to.
    void checkProducers() {
        bool anyProducer = false;
        for (int x = 0; x < kBoardSize; ++x) {
            for (int row = 0; row < kBoardSize; ++row) {
                const Cell& cell = cells[x][row];
                anyProducer = anyProducer || cell.mark == maptiles::kProducer;
                if (!cell.onBoard) {
                    continue;
                }
                // Reached only at the first board cell from the top, and the break below ends the
                // column there. If rows 0 and 1 are holes, row 2 is the one judged; a column with
                // no board cells reports nothing.
                if (cell.mark != maptiles::kProducer && cell.mark != maptiles::kTop) {
                    addAt("layer \"start\"", x, row, "the column's top board cell has no producer");
                }
                break;
            }
        }
        if (!anyProducer) {
            add("layer \"start\"", "no producer: the board never refills", false);
        }
    }

    // A fruit falls straight down (past holes in its column) or slides diagonally onto a board
    // cell, and stops for good on a bottom mark; it must be able to come to rest on an exit.
    bool fruitReachesExit(int startX, int startRow) const {
        // Breadth-first search over the cells a fruit could pass. Cells are marked as seen when
        // queued, so each enters the queue at most once and the search ends after 81 cells at
        // most. Other pieces in the way are not considered, only the shape of the board and its
        // marks.
        std::array<std::array<bool, kBoardSize>, kBoardSize> seen{};
        std::queue<std::pair<int, int>> open;
        open.push({startX, startRow});
        seen[startX][startRow] = true;
        while (!open.empty()) {
            auto [x, row] = open.front();
            open.pop();
            const Cell& cell = cells[x][row];
            if (cell.mark == maptiles::kExit) {
                return true;
            }
            if (cell.mark == maptiles::kBottom) {
                continue;
            }
            auto visit = [&](int nx, int nrow) {
                if (nx >= 0 && nx < kBoardSize && nrow < kBoardSize && !seen[nx][nrow]) {
                    seen[nx][nrow] = true;
                    open.push({nx, nrow});
                }
            };
            // From column 4, row 2, with a hole at row 3 and a board cell at row 4, the fall leads
            // to row 4. The break keeps it from passing through that cell to lower ones without
            // visiting it.
            for (int below = row + 1; below < kBoardSize; ++below) {
                if (cells[x][below].onBoard) {
                    visit(x, below);
                    break;
                }
            }
            // A slide reaches only the very next row and does not skip holes. The column range is
            // tested here as well as in visit, because cells[side] is indexed before visit is
            // called.
            for (int side : {x - 1, x + 1}) {
                if (side >= 0 && side < kBoardSize && row + 1 < kBoardSize &&
                    cells[side][row + 1].onBoard) {
                    visit(side, row + 1);
                }
            }
        }
        return false;
    }

    // Looks only at fruits preset by the map; each gets its own search from its starting cell.
    void checkFruits() {
        for (int x = 0; x < kBoardSize; ++x) {
            for (int row = 0; row < kBoardSize; ++row) {
                if (cells[x][row].onBoard && piecetypes::isFruit(cells[x][row].piece) &&
                    !fruitReachesExit(x, row)) {
                    addAt("fruit", x, row, "a fruit that can reach no exit");
                }
            }
        }
    }

    const engine::TMXMapInfo& map;
    int level;
    LevelProblems& problems;
    MapCensus census;
    Grid cells{};
    // Set by any layer of the wrong size, required or not.
    bool blocked = false;
    const engine::TMXLayerInfo* title = nullptr;
    const engine::TMXLayerInfo* start = nullptr;
    const engine::TMXLayerInfo* block = nullptr;
    const engine::TMXLayerInfo* candy = nullptr;
    const engine::TMXLayerInfo* ice = nullptr;
};

}  // namespace

MapCensus checkLevelMap(const engine::TMXMapInfo& map, int level, LevelProblems& problems) {
    return MapChecker(map, level, problems).run();
}

}  // namespace passmode
