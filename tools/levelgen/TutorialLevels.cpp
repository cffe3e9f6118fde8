#include "tools/levelgen/TutorialLevels.h"

#include <algorithm>
#include <vector>

#include "tools/levelgen/LevelFiles.h"

namespace levelgen {

namespace {

namespace tiles = passmode::maptiles;
namespace types = passmode::piecetypes;

// A board drawn top row first: ' ' no board cell, '.' a random candy, '1' … '6' a preset candy,
// 'a' … 'f' a preset candy 1 … 6 under a lock, 'K' 'L' 'M' a block of one, two or three
// layers, 'F' a fruit (1101). Every column gets a producer on its top board cell and a bottom
// on its lowest, an exit where the design says.
struct Drawing {
    int level;
    const char* rows[kSize];
    int moves;
    int colours;
    std::vector<std::pair<int, int>> targets;
    std::vector<int> exitColumns{};
};

// Step cells, (x, y) from the bottom left, as the guide table lights them:
const Drawing kDrawings[] = {
    // 1: a pair at (3,5)-(4,5), then an upright pair at (2,3)-(2,4).
    {1,
     {".........", ".........", "...23....", "..3112...", ".4234....", ".324.....", "..3......",
      ".........", "........."},
     15,
     4,
     {{1, 8}}},
    // 2: six at (4..5, 5..7) make a thunder piece at (4,5); the pair (4,4)-(5,4) under it sets it
    // off. (5,8) falls next to the pair and (4,8) next to the thunder piece.
    {2,
     {"....43...", "...3113..", "...2112..", "...3113..", "...4223..", "....34...", ".........",
      ".........", "........."},
     18,
     4,
     {{1, 14}}},
    // 3: nine at (2..4, 3..5) make a bomb at (2,3); the row (2..4, 2) touching it sets it off.
    // (3,6) and (4,6) fall onto the row's top.
    {3,
     {".........", ".........", "..234....", ".31113...", ".21112...", ".31113...", ".42224...",
      "..343....", "........."},
     18,
     4,
     {{1, 16}}},
    // 4: ten at (3..4, 3..7) make a colour piece at (3,3); the pair (3,2)-(4,2) under it sets it
    // off. (4,8) falls next to the pair.
    {4,
     {"...43....", "..3113...", "..2112...", "..3113...", "..2112...", "..3113...", "..4224...",
      "...34....", "........."},
     18,
     4,
     {{1, 18}}},
    // 6: three at (3..5, 6) over a row of blocks, the middle one two layers thick.
    {6,
     {".........", "...324...", "..21113..", "...KLK...", ".........", ".........", ".........",
      ".K.....K.", "........."},
     20,
     4,
     {{types::kBlockOneLayer, 0}}},
    // 8: the lollipop on the lone candy at (1,3).
    {8,
     {".........", ".........", ".........", ".........", ".2.......", "132......", ".4.......",
      ".........", "........."},
     20,
     4,
     {{2, 14}}},
    // 9: four candies at (5, 3..6) under a fruit; the column ends in an exit at (5,3). Column 3
    // holds the same for a second fruit. Twelve candies of the second colour keep the level going
    // past
    // its fruits.
    {9,
     {".........", "...F.F...", "..32413..", "..42312..", "..32413..", "..42312..", "... . ...",
      "... . ...", "... . ..."},
     15,
     4,
     {{types::kFirstFruit, 2}, {2, 12}},
     {3, 5}},
    // 12: the thunder power-up on (3,4), beside a pair that sets it off.
    {12,
     {".........", ".........", ".........", ".........", ".221.....", ".........", ".........",
      ".........", "........."},
     20,
     4,
     {{3, 16}}},
    // 16: the bomb power-up on (6,3), beside a pair that sets it off.
    {16,
     {".........", ".........", ".........", ".........", ".........", "......233", ".........",
      ".........", "........."},
     20,
     4,
     {{4, 10}, {2, 8}}},
    // 21: the pair (3,4)-(3,5), its lower candy locked; two more locks beside their colour.
    {21,
     {".........", "......3..", "...2..c..", "..314....", "..4a2....", "...5.....", "......b2.",
      ".........", "........."},
     20,
     5,
     {{types::kLockMarker, 0}, {5, 8}}},
    // 23: the colour power-up on (1,3), beside a pair that sets it off.
    {23,
     {".........", ".........", ".........", ".........", ".........", ".255.....", "...b2....",
      ".........", "........."},
     20,
     5,
     {{types::kLockMarker, 0}, {1, 10}}},
};

std::uint32_t blockGid(char cell) {
    switch (cell) {
        case 'K':
            return tiles::kBlockOneLayer;
        case 'L':
            return tiles::kBlockOneLayer + 1;
        case 'M':
            return tiles::kBlockThreeLayers;
        case 'F':
            return tiles::kFruitFirst;
        default:
            return 0;
    }
}

LevelDesign fromDrawing(const Drawing& drawing) {
    LevelDesign design;
    design.level = drawing.level;
    for (int row = 0; row < kSize; ++row) {
        for (int x = 0; x < kSize; ++x) {
            const char cell = drawing.rows[row][x];
            if (cell == ' ') {
                continue;
            }
            design.title[row][x] = (x + row) % 2 == 0 ? tiles::kLightSquare : tiles::kDarkSquare;
            if (cell >= '1' && cell <= '6') {
                design.candy[row][x] = kColorTileFirst + static_cast<std::uint32_t>(cell - '1');
            } else if (cell >= 'a' && cell <= 'f') {
                design.candy[row][x] = kColorTileFirst + static_cast<std::uint32_t>(cell - 'a');
                design.ice[row][x] = tiles::kLock;
            }
            design.block[row][x] = blockGid(cell);
        }
    }
    for (int x = 0; x < kSize; ++x) {
        int top = 0;
        while (design.title[top][x] == 0) {
            ++top;
        }
        int bottom = kSize - 1;
        while (design.title[bottom][x] == 0) {
            --bottom;
        }
        const bool exit = std::find(drawing.exitColumns.begin(), drawing.exitColumns.end(), x) !=
                          drawing.exitColumns.end();
        design.start[top][x] = tiles::kProducer;
        design.start[bottom][x] = exit ? tiles::kExit : tiles::kBottom;
    }
    design.moves = drawing.moves;
    for (int type = 1; type <= drawing.colours; ++type) {
        design.candyTypes.push_back(type);
    }
    design.targets = drawing.targets;
    design.oneStar = design.moves * 300 + design.level * 20;
    design.twoStar = design.oneStar * 2;
    design.threeStar = design.oneStar * 3;
    return design;
}

}  // namespace

std::optional<LevelDesign> tutorialLevel(int level) {
    for (const Drawing& drawing : kDrawings) {
        if (drawing.level == level) {
            return fromDrawing(drawing);
        }
    }
    return std::nullopt;
}

}  // namespace levelgen
