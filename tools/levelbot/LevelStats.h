#pragma once

#include <array>
#include <vector>

#include "tools/levelbot/PlayResult.h"
#include "tools/levelbot/Players.h"

// The plays of each level summed up per player, the star scores they call for, and the content
// goals checked over all levels.
namespace levelbot {

// The first levels, which the greedy player must win often.
constexpr int kGreedyGoalLastLevel = 20;

struct StarScores {
    int one = 0;
    int two = 0;
    int three = 0;
};

struct PlayerSummary {
    int plays = 0;
    int wins = 0;
    double winRate = 0;
    int movesLeftMedian = -1;  // over the wins; −1 without any
    int scoreP10 = 0;
    int scoreP50 = 0;
    int scoreP90 = 0;
    std::array<int, 4> stars{};  // plays reaching 0 … 3 stars (0 for every loss)
    double reshuffles = 0;       // per play
    int outOfMoves = 0;
    int noMoves = 0;
    int stalled = 0;  // stalled, not started or not played
    int mostUnmetTarget = 0;
    std::vector<int> movesNeeded;  // taps to meet the targets, one per win, sorted
};

struct LevelSummary {
    int level = 0;
    int moves = 0;
    StarScores starScores;  // the level table's
    std::array<PlayerSummary, kPlayerKinds> players;
    bool hardestTenth = false;
};

// Sums up the results per level (1 … `lastLevel`), with the stars each play's score reaches
// under the given star scores (index = level).
std::vector<LevelSummary> summarise(const std::vector<PlayResult>& results,
                                    const std::vector<StarScores>& starScores, int lastLevel);

// Star scores from a level's plays: one star for any win, three reached by the searching player
// in about one play in ten, two in between. Levels nobody won keep `current`.
StarScores starScoresFrom(const std::vector<PlayResult>& plays, const StarScores& current);

struct GoalCheck {
    const char* goal;
    bool met;
    std::vector<int> failing;  // levels
};

std::vector<GoalCheck> checkGoals(const std::vector<LevelSummary>& levels);

// The value at quantile q (0 … 1) of sorted values, 0 for none.
int quantile(const std::vector<int>& sorted, double q);

}  // namespace levelbot
