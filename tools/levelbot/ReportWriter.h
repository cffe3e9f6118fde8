#pragma once

#include <string>
#include <vector>

#include "tools/levelbot/LevelStats.h"

// The balance report as Markdown: how it was made, the content goals, the picture and one row
// per level.
namespace levelbot {

struct RunFacts {
    int playsPerPlayer = 0;
    int workers = 0;
    int cores = 0;
    std::string load;  // the machine's load average over a minute when the run ended
    unsigned long long seed = 0;
    double seconds = 0;
    double medianPlayMs[kPlayerKinds] = {};
    std::string pictureName;
};

// `targets[level]` is the level's target text.
std::string reportText(const std::vector<LevelSummary>& levels, const std::vector<GoalCheck>& goals,
                       const RunFacts& facts, const std::vector<std::string>& targets);

}  // namespace levelbot
