#pragma once

#include <optional>

#include "tools/levelgen/LevelDesign.h"

namespace levelgen {

// The hand-made design of a level whose tutorial points at board cells (levels 1, 2, 3, 4, 6, 8,
// 9, 12, 16, 21 and 23): each guided step's cells, and every cell next to them, hold preset
// candies, so the group the hand points at is exactly the lit one, and the cells that fall next
// to a later step are preset too. None for the other levels.
std::optional<LevelDesign> tutorialLevel(int level);

}  // namespace levelgen
