#pragma once

#include "passmode/LevelCheck.h"

namespace passmode {
class LevelTable;
}

namespace levelcheck {

// The rows the game needs: level 0, which the map never shows, and levels 1 to 200.
constexpr int kLevelRows = 201;

// Reads the level table into `table` and checks it and the map of every level 1 ... 200 under
// the engine's resource root; every problem found, in level order.
passmode::LevelProblems checkContent(passmode::LevelTable& table);

}  // namespace levelcheck
