#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "passmode/LevelMapTiles.h"

namespace levelgen {

constexpr int kSize = passmode::maptiles::kBoardSize;
// A layer's GIDs, [tile row from the top][column], as the map file stores them.
using Layer = std::array<std::array<std::uint32_t, kSize>, kSize>;

// Everything the level table and the map file say about one level.
struct LevelDesign {
    int level = 0;
    Layer title{};
    Layer start{};
    Layer block{};
    Layer candy{};
    Layer ice{};
    int moves = 0;
    std::vector<int> candyTypes;
    std::vector<std::pair<int, int>> targets;
    int stageType = 1;
    int oneStar = 0;
    int twoStar = 0;
    int threeStar = 0;
};

// The design of a level, the same on every run: a board shape, the producers and bottoms
// every column needs (split, dry and exit columns where the level's ideas want them), the
// obstacles and targets of its ideas (LevelIdeas.h), colour targets, and first moves and star
// scores that balancing replaces (LevelBalance.h). Level 0 is the table's unused first row.
LevelDesign designLevel(int level);

}  // namespace levelgen
