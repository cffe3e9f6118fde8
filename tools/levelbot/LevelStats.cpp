/*
 * Turns raw play results into per-level figures, star scores and goal checks. summarise sorts the
 * plays by level and player, has each set condensed, then marks the hardest levels across the
 * whole list. checkGoals reads those summaries and relies on their rising level order, while
 * starScoresFrom works straight from the plays. Nothing is kept between calls.
 */
#include "tools/levelbot/LevelStats.h"

#include <algorithm>
#include <map>

namespace levelbot {

namespace {

// checkGoals repeats these limits in words in its goal texts, so a change here needs the same
// change there.
constexpr double kLeastSearchWinRate = 0.05;
constexpr double kLeastGreedyWinRate = 0.60;
constexpr int kMostMovesLeft = 5;

int starsFor(const PlayResult& play, const StarScores& stars) {
    if (play.ending != Ending::Won) {
        return 0;
    }
    return play.score >= stars.three ? 3
           : play.score >= stars.two ? 2
           : play.score >= stars.one ? 1
                                     : 0;
}

// Expects the plays of one player on one level. The lists are collected in play order and sorted
// afterwards, because quantile reads by position.
PlayerSummary summarisePlayer(const std::vector<const PlayResult*>& plays,
                              const StarScores& stars) {
    PlayerSummary summary;
    std::vector<int> scores;
    std::vector<int> movesLeft;
    std::map<int, int> unmet;
    int reshuffles = 0;
    for (const PlayResult* play : plays) {
        ++summary.plays;
        scores.push_back(play->score);
        reshuffles += play->reshuffles;
        ++summary.stars[static_cast<std::size_t>(starsFor(*play, stars))];
        switch (play->ending) {
            case Ending::Won:
                ++summary.wins;
                movesLeft.push_back(play->movesLeft);
                summary.movesNeeded.push_back(play->movesUsed);
                break;
            case Ending::OutOfMoves:
                ++summary.outOfMoves;
                break;
            case Ending::NoMoves:
                ++summary.noMoves;
                break;
            // NotStarted is counted here along with Stalled; summarise has already filtered out
            // NotPlayed.
            default:
                ++summary.stalled;
                break;
        }
        if (play->ending != Ending::Won && play->unmetTarget != 0) {
            ++unmet[play->unmetTarget];
        }
    }
    std::sort(scores.begin(), scores.end());
    std::sort(movesLeft.begin(), movesLeft.end());
    std::sort(summary.movesNeeded.begin(), summary.movesNeeded.end());
    summary.winRate = summary.plays > 0 ? double(summary.wins) / summary.plays : 0;
    // -1 means there was no win, which keeps it apart from a median of 0 moves left; checkGoals
    // tests for the negative value.
    summary.movesLeftMedian = movesLeft.empty() ? -1 : quantile(movesLeft, 0.5);
    summary.scoreP10 = quantile(scores, 0.1);
    summary.scoreP50 = quantile(scores, 0.5);
    summary.scoreP90 = quantile(scores, 0.9);
    summary.reshuffles = summary.plays > 0 ? double(reshuffles) / summary.plays : 0;
    // The map runs in rising type order and only a larger count replaces the leader, so a tie goes
    // to the lowest type.
    int most = 0;
    for (const auto& [type, count] : unmet) {
        if (count > most) {
            most = count;
            summary.mostUnmetTarget = type;
        }
    }
    return summary;
}

}  // namespace

// Picks the nearest element without interpolating, and answers 0 for an empty list. With ten
// values and q 0.9 the index is 0.9 * 9 + 0.5 = 8.6, cut to 8, the ninth value. With four values
// and q 0.5 it is 2, the upper of the middle two.
int quantile(const std::vector<int>& sorted, double q) {
    if (sorted.empty()) {
        return 0;
    }
    const auto index = static_cast<std::size_t>(q * static_cast<double>(sorted.size() - 1) + 0.5);
    return sorted[std::min(index, sorted.size() - 1)];
}

std::vector<LevelSummary> summarise(const std::vector<PlayResult>& results,
                                    const std::vector<StarScores>& starScores, int lastLevel) {
    std::vector<LevelSummary> levels;
    for (int level = 1; level <= lastLevel; ++level) {
        LevelSummary summary;
        summary.level = level;
        // The list is indexed by level number, so entry 0 is not read; a level past its end keeps
        // the default star scores.
        if (level < static_cast<int>(starScores.size())) {
            summary.starScores = starScores[static_cast<std::size_t>(level)];
        }
        for (int player = 0; player < kPlayerKinds; ++player) {
            std::vector<const PlayResult*> plays;
            for (const PlayResult& result : results) {
                if (result.level == level && result.player == player &&
                    result.ending != Ending::NotPlayed) {
                    plays.push_back(&result);
                    summary.moves = result.moves;
                }
            }
            summary.players[static_cast<std::size_t>(player)] =
                summarisePlayer(plays, summary.starScores);
        }
        // Levels nobody played are left out, so neighbours in the list may not have consecutive
        // numbers.
        if (summary.players[0].plays + summary.players[1].plays > 0) {
            levels.push_back(std::move(summary));
        }
    }
    // The hardest tenth: the lowest win rates of the searching player, the greedy one's
    // breaking ties.
    std::vector<LevelSummary*> order;
    // Sorting pointers leaves the levels themselves in number order. They point into the vector,
    // so it must not grow from here on.
    order.reserve(levels.size());
    for (LevelSummary& level : levels) {
        order.push_back(&level);
    }
    std::sort(order.begin(), order.end(), [](const LevelSummary* a, const LevelSummary* b) {
        const auto key = [](const LevelSummary* l) {
            return std::make_pair(l->players[1].winRate, l->players[0].winRate);
        };
        return key(a) < key(b);
    });
    // The division rounds down: 25 levels mark 2, and fewer than 10 mark none.
    for (std::size_t i = 0; i < order.size() / 10; ++i) {
        order[i]->hardestTenth = true;
    }
    return levels;
}

StarScores starScoresFrom(const std::vector<PlayResult>& plays, const StarScores& current) {
    std::vector<int> wins;
    std::vector<int> searchScores;
    std::vector<int> searchWins;
    for (const PlayResult& play : plays) {
        const bool won = play.ending == Ending::Won;
        if (won) {
            wins.push_back(play.score);
        }
        if (play.player == static_cast<int>(PlayerKind::Search)) {
            // A lost play counts as 0, so the 0.9 quantile falls as the player wins less often.
            // With one win in 20 plays the index is 17, which holds a 0, and the best win is used
            // below.
            searchScores.push_back(won ? play.score : 0);
            if (won) {
                searchWins.push_back(play.score);
            }
        }
    }
    // Without a win by the searching player there is nothing to measure, so the current scores
    // stay.
    if (wins.empty() || searchWins.empty()) {
        return current;
    }
    std::sort(wins.begin(), wins.end());
    std::sort(searchScores.begin(), searchScores.end());
    std::sort(searchWins.begin(), searchWins.end());
    constexpr int kRound = 10;
    StarScores stars;
    // One play in ten of the searching player's reaches three stars, or its best win when it
    // wins less often; one star is earned by every win.
    stars.three = quantile(searchScores, 0.9);
    if (stars.three <= 0) {
        stars.three = searchWins.back();
    }
    // At least 30 leaves room for one star at 10 and two stars at 20.
    stars.three = std::max(stars.three, 3 * kRound);
    // Rounding down keeps the lowest win at or above the mark: a lowest win of 1234 gives 1230,
    // provided three stars stand at 1250 or more.
    stars.one = std::min(wins.front() / kRound * kRound, stars.three - 2 * kRound);
    stars.one = std::max(stars.one, kRound);
    stars.three = std::max(stars.three, stars.one + 2 * kRound);
    // std::clamp needs its lower bound to be no higher than its upper one, which holds because
    // three is at least 20 above one. With one at 1230, three at 5678 and a median win of 2345,
    // two becomes 2340.
    stars.two = std::clamp(quantile(searchWins, 0.5) / kRound * kRound, stars.one + kRound,
                           stars.three - kRound);
    return stars;
}

// Each goal gathers the numbers of the levels that break it and is met when that list stays empty.
// A level a player has no plays on does not count against that player's goals.
std::vector<GoalCheck> checkGoals(const std::vector<LevelSummary>& levels) {
    GoalCheck searchWins{
        "every level won by the search player in at least 5 % of its plays", true, {}};
    GoalCheck greedyWins{
        "levels 1-20 won by the greedy player in at least 60 % of its plays", true, {}};
    GoalCheck neighbours{"no two neighbouring levels both in the hardest tenth", true, {}};
    GoalCheck movesLeft{"the search player's median win ends with 0-5 moves left", true, {}};
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const LevelSummary& level = levels[i];
        const PlayerSummary& search = level.players[static_cast<std::size_t>(PlayerKind::Search)];
        const PlayerSummary& greedy = level.players[static_cast<std::size_t>(PlayerKind::Greedy)];
        if (search.plays > 0 && search.winRate < kLeastSearchWinRate) {
            searchWins.failing.push_back(level.level);
        }
        if (level.level <= kGreedyGoalLastLevel && greedy.plays > 0 &&
            greedy.winRate < kLeastGreedyWinRate) {
            greedyWins.failing.push_back(level.level);
        }
        // The level numbers are compared as well, since unplayed levels leave gaps. The later
        // level of a pair is recorded, so 7, 8 and 9 all marked gives 8 and 9.
        if (i > 0 && level.hardestTenth && levels[i - 1].hardestTenth &&
            levels[i - 1].level + 1 == level.level) {
            neighbours.failing.push_back(level.level);
        }
        if (search.plays > 0 &&
            (search.movesLeftMedian < 0 || search.movesLeftMedian > kMostMovesLeft)) {
            movesLeft.failing.push_back(level.level);
        }
    }
    // The vector holds copies, so the met flags have to be set on its elements.
    std::vector<GoalCheck> goals{searchWins, greedyWins, neighbours, movesLeft};
    for (GoalCheck& goal : goals) {
        goal.met = goal.failing.empty();
    }
    return goals;
}

}  // namespace levelbot
