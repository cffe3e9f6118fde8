#include "tools/levelgen/LevelDesign.h"

#include <algorithm>
#include <random>

#include "tools/levelgen/LevelFiles.h"

namespace levelgen {

namespace {

namespace tiles = passmode::maptiles;

// Board shapes, rows from the top: '#' a board cell, '.' none. Every column of a shape holds
// board cells, so each gets a producer and a bottom.
const char* const kShapes[][kSize] = {
    {"#########", "#########", "#########", "#########", "#########", "#########", "#########",
     "#########", "#########"},
    {".#######.", "#########", "#########", "#########", "#########", "#########", "#########",
     "#########", ".#######."},
    {"..#####..", ".#######.", "#########", "#########", "#########", "#########", "#########",
     ".#######.", "..#####.."},
    {"#########", "#########", "#########", "###...###", "###...###", "###...###", "#########",
     "#########", "#########"},
    {"####.####", "####.####", "#########", "#########", "#########", "#########", "#########",
     "####.####", "####.####"},
    {"###...###", "###...###", "#########", "#########", "#########", "#########", "#########",
     "###...###", "###...###"},
    {"#########", ".#######.", "..#####..", "..#####..", "..#####..", "..#####..", "..#####..",
     ".#######.", "#########"},
    {"#########", "#########", "##.....##", "#########", "#########", "#########", "##.....##",
     "#########", "#########"},
};
constexpr int kShapeCount = sizeof kShapes / sizeof kShapes[0];

enum class Theme { Candies, Locks, Blocks, Fruits, Cakes, Spreading, Bread };

Theme themeOf(int level) {
    if (level <= 10) {
        return Theme::Candies;
    }
    constexpr Theme kCycle[] = {Theme::Locks, Theme::Blocks,    Theme::Fruits,
                                Theme::Cakes, Theme::Spreading, Theme::Bread};
    return kCycle[((level - 11) / 10) % 6];
}

// A small, portable random source: the same numbers for a level on every machine.
class Dice {
public:
    explicit Dice(int level) : engine(static_cast<std::uint32_t>(level) * 2654435761u + 17u) {}
    int below(int n) { return static_cast<int>(engine() % static_cast<std::uint32_t>(n)); }

private:
    std::mt19937 engine;
};

class Designer {
public:
    explicit Designer(int level) : dice(level) { design.level = level; }

    LevelDesign run() {
        const int level = design.level;
        readShape(level <= 3 ? 0 : dice.below(kShapeCount));
        chooseCandies();
        Theme theme = themeOf(level);
        markColumns(theme == Theme::Fruits);
        switch (theme) {
            case Theme::Candies:
                break;
            case Theme::Locks:
                placeLocks(4 + level % 9);
                break;
            case Theme::Blocks:
                placeBlocks(tiles::kBlockOneLayer, tiles::kBlockThreeLayers, 4 + level % 7);
                break;
            case Theme::Fruits:
                placeFruits(2 + level % 3);
                break;
            case Theme::Cakes:
                placeCakes(2 + level % 3);
                break;
            case Theme::Spreading:
                placeBlocks(tiles::kQklBlocker, tiles::kQklBlocker, 1 + level % 2);
                placeLocks(3 + level % 4);
                break;
            case Theme::Bread:
                placeBlocks(tiles::kBreadOneLayer, tiles::kBreadThreeLayers, 3 + level % 5);
                placeBlocks(tiles::kBlockOneLayer, tiles::kBlockOneLayer, 2 + level % 3);
                break;
        }
        addCandyTarget(theme == Theme::Candies ? 2 : 1);
        design.stageType = level > 30 && level % 5 == 0 ? 2 : 1;
        design.moves =
            std::min(40, 18 + level % 7 * 2 + static_cast<int>(design.targets.size()) * 3);
        design.oneStar = design.moves * 300 + level * 20;
        design.twoStar = design.oneStar * 2;
        design.threeStar = design.oneStar * 3;
        return design;
    }

private:
    void readShape(int shape) {
        for (int row = 0; row < kSize; ++row) {
            for (int x = 0; x < kSize; ++x) {
                bool board = kShapes[shape][row][x] == '#';
                design.title[row][x] =
                    !board ? 0 : ((x + row) % 2 == 0 ? tiles::kLightSquare : tiles::kDarkSquare);
            }
        }
    }

    void chooseCandies() {
        const int level = design.level;
        int colours = level <= 20 ? 4 : (level <= 100 || level % 7 == 0 ? 5 : 6);
        for (int type = 1; type <= colours; ++type) {
            design.candyTypes.push_back(type);
        }
    }

    bool onBoard(int x, int row) const { return design.title[row][x] != 0; }

    int topRow(int x) const {
        for (int row = 0; row < kSize; ++row) {
            if (onBoard(x, row)) {
                return row;
            }
        }
        return -1;
    }

    int bottomRow(int x) const {
        for (int row = kSize - 1; row >= 0; --row) {
            if (onBoard(x, row)) {
                return row;
            }
        }
        return -1;
    }

    // A producer on each column's top board cell; a bottom (an exit in fruit levels' exit
    // columns) on its lowest.
    void markColumns(bool exits) {
        for (int x = 0; x < kSize; ++x) {
            design.start[topRow(x)][x] = tiles::kProducer;
            bool exit = exits && (x == 2 || x == 6);
            design.start[bottomRow(x)][x] = exit ? tiles::kExit : tiles::kBottom;
        }
    }

    // A board cell of the middle rows that holds nothing yet, outside the exit columns, or -1.
    bool pickFreeCell(int& outX, int& outRow) {
        for (int attempt = 0; attempt < 200; ++attempt) {
            int x = dice.below(kSize);
            int row = 2 + dice.below(kSize - 4);
            bool exitColumn = design.start[bottomRow(x)][x] == tiles::kExit;
            if (onBoard(x, row) && !exitColumn && design.block[row][x] == 0 &&
                design.ice[row][x] == 0 && design.start[row][x] == 0) {
                outX = x;
                outRow = row;
                return true;
            }
        }
        return false;
    }

    void placeLocks(int count) {
        int placed = 0;
        for (int x = 0, row = 0; placed < count && pickFreeCell(x, row); ++placed) {
            design.ice[row][x] = tiles::kLock;
        }
        if (placed > 0) {
            design.targets.push_back({passmode::piecetypes::kLockMarker, 0});
        }
    }

    void placeBlocks(std::uint32_t firstGid, std::uint32_t lastGid, int count) {
        int placed = 0;
        for (int x = 0, row = 0; placed < count && pickFreeCell(x, row); ++placed) {
            design.block[row][x] =
                firstGid +
                static_cast<std::uint32_t>(dice.below(static_cast<int>(lastGid - firstGid) + 1));
        }
        if (placed > 0 && tiles::isCountedObstacle(firstGid)) {
            design.targets.push_back({passmode::piecetypes::kBlockOneLayer, 0});
        }
    }

    // Fruits start under the producers of the exit columns, so they fall straight to an exit.
    void placeFruits(int count) {
        int placed[2] = {0, 0};
        int nextRow[2] = {topRow(2) + 1, topRow(6) + 1};
        for (int i = 0; i < count; ++i) {
            int side = i % 2;
            int x = side == 0 ? 2 : 6;
            int& row = nextRow[side];
            while (row < bottomRow(x) && !onBoard(x, row)) {
                ++row;
            }
            if (row >= bottomRow(x)) {
                break;
            }
            design.block[row++][x] = tiles::kFruitFirst + static_cast<std::uint32_t>(side);
            ++placed[side];
        }
        for (int kind = 0; kind < 2; ++kind) {
            if (placed[kind] > 0) {
                design.targets.push_back({passmode::piecetypes::kFirstFruit + kind, placed[kind]});
            }
        }
    }

    void placeCakes(int count) {
        int placed = 0;
        for (int x = 0, row = 0; placed < count && pickFreeCell(x, row); ++placed) {
            design.block[row][x] = placed % 2 == 0 ? tiles::kCake : tiles::kDonut;
        }
        int cakes = (placed + 1) / 2;
        if (cakes > 0) {
            design.targets.push_back({passmode::piecetypes::kCake, cakes});
        }
        if (placed / 2 > 0) {
            design.targets.push_back({passmode::piecetypes::kDonut, placed / 2});
        }
    }

    void addCandyTarget(int kinds) {
        for (int k = 0; k < kinds; ++k) {
            int type = design.candyTypes[static_cast<std::size_t>(
                (design.level + k * 2) % static_cast<int>(design.candyTypes.size()))];
            design.targets.push_back({type, 12 + design.level / 5 + k * 4});
        }
    }

    Dice dice;
    LevelDesign design;
};

}  // namespace

LevelDesign designLevel(int level) {
    if (level == 0) {
        LevelDesign unused;
        unused.moves = 1;
        unused.candyTypes = {1, 2, 3, 4};
        unused.oneStar = 1;
        unused.twoStar = 2;
        unused.threeStar = 3;
        return unused;
    }
    return Designer(level).run();
}

}  // namespace levelgen
