#pragma once

#include <string>
#include <vector>

#include "tools/levelbot/LevelStats.h"

// The difficulty curve at a glance, drawn pixel by pixel and written with the engine's PNG
// writer: per level, the win rate of the search player (bar) and of the greedy player (dot),
// the hardest tenth marked below, and under it the share of the search player's plays that
// reached one, two and three stars.
namespace levelbot {

bool writeReportPicture(const std::string& path, const std::vector<LevelSummary>& levels);

}  // namespace levelbot
