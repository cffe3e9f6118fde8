#pragma once

#include <map>
#include <string>

#include "tools/levelgen/LevelDesign.h"

// What balancing sets on top of a level's design: its moves and star scores, measured by the
// balancing bot and kept in tools/levelgen/balance.txt, one line a level:
//     level moves onestar twostar threestar
// Lines starting with '#' are comments. A level without a line keeps its design's values, and a
// guided level its tutorial's moves.
namespace levelgen {

struct LevelBalance {
    int moves = 0;
    int oneStar = 0;
    int twoStar = 0;
    int threeStar = 0;
};

using BalanceTable = std::map<int, LevelBalance>;

// The table of the file; empty when it is missing. Malformed lines are skipped with a warning.
BalanceTable readBalance(const std::string& path);
bool writeBalance(const std::string& path, const BalanceTable& table);
// The design with the level's balance applied.
LevelDesign balanced(LevelDesign design, const BalanceTable& table);

}  // namespace levelgen
