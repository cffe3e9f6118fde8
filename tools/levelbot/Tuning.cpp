#include "tools/levelbot/Tuning.h"

#include <algorithm>
#include <cmath>

namespace levelbot {

namespace {

// Above the goal of 60 %, so a fresh run's chance does not fall below it.
constexpr double kGreedyMargin = 0.72;
constexpr double kLeastWinRate = 0.12;

// The fewest moves with which `rate` of the plays would have met the targets, or 0 when fewer
// plays than that met them at all.
int movesForRate(const PlayerSummary& player, double rate) {
    const auto wanted = static_cast<std::size_t>(std::ceil(rate * player.plays));
    const std::vector<int>& needed = player.movesNeeded;
    if (needed.empty() || wanted > needed.size()) {
        return 0;
    }
    return needed[std::max<std::size_t>(wanted, 1) - 1];
}

}  // namespace

int tunedMoves(int level, const PlayerSummary& greedy, const PlayerSummary& search,
               double intendedWinRate, int playedMoves) {
    int moves = movesForRate(search, std::max(kLeastWinRate, intendedWinRate));
    if (level <= kGreedyGoalLastLevel && moves > 0) {
        const int greedyMoves = movesForRate(greedy, kGreedyMargin);
        moves = greedyMoves > 0 ? std::max(moves, greedyMoves) : 0;
    }
    return moves > 0 ? moves : playedMoves;
}

}  // namespace levelbot
