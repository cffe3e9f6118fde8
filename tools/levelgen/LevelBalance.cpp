/*
 * Keeps measured moves and star scores in a text file and lays them over the generated designs.
 * readBalance and writeBalance share one line format, five whole numbers with the level first, so
 * a change to the fields must be made in both. balanced then replaces a design's values where the
 * table has its level.
 */
#include "tools/levelgen/LevelBalance.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/files/FileUtils.h"

namespace levelgen {

BalanceTable readBalance(const std::string& path) {
    BalanceTable table;
    std::ifstream in(path);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream fields(line);
        int level = 0;
        LevelBalance balance;
        if (!(fields >> level >> balance.moves >> balance.oneStar >> balance.twoStar >>
              balance.threeStar) ||
            level < 1 || balance.moves < 1) {
            std::fprintf(stderr, "%s:%d: not 'level moves onestar twostar threestar'\n",
                         path.c_str(), number);
            continue;
        }
        // When a level has two lines, the later one wins.
        table[level] = balance;
    }
    return table;
}

bool writeBalance(const std::string& path, const BalanceTable& table) {
    std::ostringstream out;
    out << "# Written by the balancing bot (scripts/balance-levels.sh): level moves onestar "
           "twostar threestar\n";
    for (const auto& [level, balance] : table) {
        out << level << ' ' << balance.moves << ' ' << balance.oneStar << ' ' << balance.twoStar
            << ' ' << balance.threeStar << '\n';
    }
    return engine::FileUtils::getInstance().writeStringToFile(out.str(), path);
}

LevelDesign balanced(LevelDesign design, const BalanceTable& table) {
    const auto found = table.find(design.level);
    if (found == table.end()) {
        return design;
    }
    design.moves = found->second.moves;
    // Zero here means that the moves were measured but no star scores yet, so the design keeps its
    // own three.
    if (found->second.oneStar > 0) {
        design.oneStar = found->second.oneStar;
        design.twoStar = found->second.twoStar;
        design.threeStar = found->second.threeStar;
    }
    return design;
}

}  // namespace levelgen
