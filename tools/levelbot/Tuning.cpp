#include "tools/levelbot/Tuning.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "tools/levelgen/LevelIdeas.h"
#include "tools/levelgen/TutorialLevels.h"

namespace levelbot {

namespace {

// Above the goal of 60 %, so a fresh run's chance does not fall below it.
constexpr double kGreedyMargin = 0.66;
// A guided level is the one a new player most needs to win.
constexpr double kGuidedGreedyShare = 0.9;
constexpr double kLeastWinRate = 0.12;
// A level that is not one of the hard ones is not left below this share of wins.
constexpr double kLeastFairWinRate = 0.4;
// Below the goal of 5, so a fresh run's chance does not go above it.
constexpr int kMostMovesLeft = 3;
constexpr int kGoalMovesLeft = 5;
// A level trimmed from plays at its final moves keeps a move in hand below the goal.
constexpr int kTrimmedMovesLeft = 4;
constexpr int kSpreadRounds = 20;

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

// The share of plays that would have met the targets with that many moves.
double rateWith(const PlayerSummary& player, int moves) {
    const auto met = std::upper_bound(player.movesNeeded.begin(), player.movesNeeded.end(), moves) -
                     player.movesNeeded.begin();
    return player.plays > 0 ? double(met) / player.plays : 0;
}

// The median of the moves left over the plays that would have won with that many moves.
int movesLeftWith(const PlayerSummary& player, int moves) {
    std::vector<int> left;
    for (int needed : player.movesNeeded) {
        if (needed <= moves) {
            left.push_back(moves - needed);
        }
    }
    std::sort(left.begin(), left.end());
    return quantile(left, 0.5);
}

// The share of the greedy player's plays a level should be won in, or 0 when none is asked.
double greedyShare(int level) {
    if (levelgen::tutorialLevel(level)) {
        return kGuidedGreedyShare;
    }
    return level <= kGreedyGoalLastLevel ? kGreedyMargin : 0;
}

}  // namespace

int tunedMoves(int level, const PlayerSummary& greedy, const PlayerSummary& search,
               int playedMoves) {
    if (search.movesNeeded.empty()) {
        return playedMoves;
    }
    const double intended = std::max(kLeastWinRate, levelgen::intendedWinRate(level));
    int moves = movesForRate(search, intended);
    // Short of the share even with moves to spare: what its slowest win needed.
    moves = moves > 0 ? moves : search.movesNeeded.back();
    // The search player's median win ends with few moves left, however widely its plays vary.
    while (moves > 1 && movesLeftWith(search, moves) > kMostMovesLeft) {
        --moves;
    }
    if (greedyShare(level) > 0) {
        // Short of that share even with moves to spare: as many as the search player allows.
        int greedyMoves = movesForRate(greedy, greedyShare(level));
        greedyMoves = greedyMoves > 0 ? greedyMoves : playedMoves;
        while (moves < greedyMoves && movesLeftWith(search, moves + 1) < kGoalMovesLeft) {
            ++moves;
        }
    }
    while (!levelgen::isHardLevel(level) && rateWith(search, moves) < kLeastFairWinRate &&
           movesLeftWith(search, moves + 1) <= kMostMovesLeft) {
        ++moves;
    }
    return moves;
}

int trimmedMoves(int level, const PlayerSummary& greedy, const PlayerSummary& search, int moves) {
    while (moves > 1 && movesLeftWith(search, moves) > kTrimmedMovesLeft &&
           rateWith(search, moves - 1) >= kLeastWinRate &&
           rateWith(greedy, moves - 1) >= greedyShare(level)) {
        --moves;
    }
    return moves;
}

void spreadHardest(std::map<int, int>& moves, const std::vector<LevelSummary>& levels) {
    const auto rateOf = [&moves](const LevelSummary& level) {
        return rateWith(level.players[static_cast<std::size_t>(PlayerKind::Search)],
                        moves[level.level]);
    };
    for (int round = 0; round < kSpreadRounds; ++round) {
        std::vector<double> rates;
        rates.reserve(levels.size());
        for (const LevelSummary& level : levels) {
            rates.push_back(rateOf(level));
        }
        std::sort(rates.begin(), rates.end());
        const double tenth = rates.empty() ? 0 : rates[rates.size() / 10];
        bool eased = false;
        for (std::size_t i = 1; i < levels.size(); ++i) {
            const LevelSummary& before = levels[i - 1];
            const LevelSummary& level = levels[i];
            if (before.level + 1 != level.level || rateOf(before) >= tenth ||
                rateOf(level) >= tenth) {
                continue;
            }
            // The one not meant to be hard gets a move more, as its moves to spare allow;
            // when it has none to spare, the other one.
            const bool hardFirst = levelgen::isHardLevel(level.level);
            for (const LevelSummary* candidate :
                 {hardFirst ? &before : &level, hardFirst ? &level : &before}) {
                const PlayerSummary& search =
                    candidate->players[static_cast<std::size_t>(PlayerKind::Search)];
                if (movesLeftWith(search, moves[candidate->level] + 1) <= kGoalMovesLeft) {
                    ++moves[candidate->level];
                    eased = true;
                    break;
                }
            }
        }
        if (!eased) {
            return;
        }
    }
}

}  // namespace levelbot
