/*
 * Picks a tap on a still board in two ways. The greedy way gathers the unmet targets once, then
 * compares the listed groups by whether they serve a target and by size, without trying a tap. The
 * searching way plays each group on its own copy of the board, lets it settle and turns the result
 * into one number; the best copies are then played one tap further by the same steps. Trial taps
 * change copies alone, and the answer is −1 when no group is listed.
 */
#include "tools/levelbot/Players.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "passmode/CandyTypes.h"
#include "passmode/LevelBoardBlast.h"
#include "tools/levelbot/BoardModel.h"
#include "tools/levelbot/BotRandom.h"

namespace levelbot {

namespace {

// How many of the best first taps are tried one tap deeper.
constexpr std::size_t kDeepCandidates = 3;
// Added to the value of a board with every target met, so choose can tell a win by comparing with
// it; values of unfinished boards have to stay well below.
constexpr double kWon = 1e6;

// What is still needed of each kind of target.
struct Needs {
    // Indexed by piece type. servesTarget looks up group.type here without a range check, so a
    // group's type must lie in 0 … kCandyLast.
    bool colour[passmode::kCandyLast + 1] = {};
    bool locks = false;
    bool blocks = false;
    bool cakes = false;
    bool fruits = false;
};

Needs needsOf(const passmode::LevelBoard& board) {
    Needs needs;
    for (const auto& target : board.getTargets()) {
        if (target->isMet()) {
            continue;
        }
        const int type = target->type;
        if (passmode::isNormalCandyType(type)) {
            needs.colour[type] = true;
        }
        needs.locks = needs.locks || type == passmode::kLockMarker;
        // One flag stands for every layer count: an unmet target for any block type makes blocks
        // of all layers count.
        needs.blocks = needs.blocks ||
                       (type >= passmode::kBlockOneLayer && type <= passmode::kBlockThreeLayers);
        needs.cakes = needs.cakes || type == passmode::kCake || type == passmode::kDonut;
        needs.fruits = needs.fruits || passmode::isFruitType(type);
    }
    return needs;
}

// Whether clearing (x, y) lets a fruit above it come down.
bool hasFruitAbove(const passmode::LevelBoard& board, int x, int y) {
    // Rows are counted upwards, and the column is searched to the top whatever lies between the
    // cell and the fruit.
    for (int above = y + 1; above < passmode::kBoardSize; ++above) {
        if (passmode::isFruitType(board.pieceAt(x, above).type)) {
            return true;
        }
    }
    return false;
}

// Whether tapping the group counts towards something still needed.
bool servesTarget(const passmode::LevelBoard& board, const Group& group, const Needs& needs) {
    if (needs.colour[group.type]) {
        return true;
    }
    // A cell code is y * kBoardSize + x; on a board 9 wide, 20 would be x 2, y 2.
    for (int cell : group.cells) {
        const int x = cell % passmode::kBoardSize;
        const int y = cell / passmode::kBoardSize;
        if (needs.locks && board.pieceAt(x, y).state == passmode::kStateLocked) {
            return true;
        }
        if (needs.fruits && hasFruitAbove(board, x, y)) {
            return true;
        }
    }
    if (!needs.blocks && !needs.cakes) {
        return false;
    }
    // Blocks and cakes are looked for in the cells around the group, not in the group itself.
    for (int cell : board.getBlockAroundCells(group.cells)) {
        const int type =
            board.pieceAt(cell % passmode::kBoardSize, cell / passmode::kBoardSize).type;
        if ((needs.blocks && type >= passmode::kBlockOneLayer &&
             type <= passmode::kBlockThreeLayers) ||
            (needs.cakes && (type == passmode::kCake || type == passmode::kDonut))) {
            return true;
        }
    }
    return false;
}

// How good a still board is for the player: finished targets above all, then partial progress
// (layers peeled, fruits lowered), power pieces, the largest group left, the score.
double boardValue(const passmode::LevelBoard& board, int scoreGained) {
    if (board.allTargetsMet()) {
        return kWon + scoreGained;
    }
    double value = 0;
    int blocksNeeded = 0;
    int fruitsNeeded = 0;
    for (const auto& target : board.getTargets()) {
        // Each target gives up to 100: 15 of 20 gives 75, and 25 of 20 still 100, so a surplus
        // cannot make up for another target. The lower bound of 1 keeps the division valid.
        const int required = std::max(1, target->required);
        value += 100.0 * std::min(target->collected, required) / required;
        if (target->isMet()) {
            continue;
        }
        if (target->type >= passmode::kBlockOneLayer &&
            target->type <= passmode::kBlockThreeLayers) {
            blocksNeeded = required;
        } else if (passmode::isFruitType(target->type)) {
            fruitsNeeded += required;
        }
    }
    int largest = 0;
    for (int x = 0; x < passmode::kBoardSize; ++x) {
        for (int y = 0; y < passmode::kBoardSize; ++y) {
            const int type = board.pieceAt(x, y).type;
            if (blocksNeeded > 0 && type >= passmode::kBlockOneLayer &&
                type <= passmode::kBlockThreeLayers) {
                // With 10 blocks needed, a block one type above kBlockOneLayer costs 6 and a
                // one-layer block 3, so peeling a layer pays before the block is gone.
                value -= 30.0 * (type - passmode::kBlockOneLayer + 1) / blocksNeeded;
            } else if (fruitsNeeded > 0 && passmode::isFruitType(type)) {
                // A fruit on row 0 costs nothing and one halfway up costs 25 / fruitsNeeded, so
                // each row it drops raises the value.
                value -= 50.0 * y / (passmode::kBoardSize * fruitsNeeded);
            } else if (type == passmode::kQklBlocker) {
                value -= 3;
            } else if (type == passmode::kThunderPiece) {
                value += 4;
            } else if (type == passmode::kBombPiece) {
                value += 6;
            } else if (type == passmode::kColourPiece) {
                value += 9;
            }
        }
    }
    for (const Group& group : listGroups(board)) {
        largest = std::max(largest, static_cast<int>(group.cells.size()));
    }
    // A board without a group loses 40, while a largest group of 8 adds 4. The score weighs
    // little, 2000 points being worth 1, and mostly separates boards that are otherwise alike.
    value += largest == 0 ? -40 : 0.5 * largest;
    return value + scoreGained / 2000.0;
}

struct Trial {
    int cell = -1;
    double value = 0;
    passmode::LevelBoard after;
};

// The board after tapping the group and letting it come to rest, and its value.
Trial tryGroup(const passmode::LevelBoard& board, const Group& group) {
    // The blaster is bound to the copy, so the copy has to be made first. The value is taken after
    // settling, because boardValue lists the groups of a board at rest.
    Trial trial{passmode::cellCode(group.x, group.y), 0, copyBoard(board)};
    passmode::LevelBoardBlaster blaster(trial.after);
    const passmode::TapOutcome outcome = trial.after.tap(group.x, group.y, &blaster);
    settleBoard(trial.after);
    trial.value = boardValue(trial.after, outcome.groupScore + blaster.getOutcome().score());
    return trial;
}

// Minus infinity means that no group is left; choose relies on it to tell a dead end from a poor
// board.
double bestNextValue(const passmode::LevelBoard& board) {
    double best = -std::numeric_limits<double>::infinity();
    for (const Group& group : listGroups(board)) {
        best = std::max(best, tryGroup(board, group).value);
    }
    return best;
}

}  // namespace

const char* playerName(PlayerKind kind) {
    return kind == PlayerKind::Greedy ? "greedy" : "search";
}

// A serving group of 2 beats a group of 9 that serves nothing. Among equals in both respects the
// first listed stays, as the size comparison is strict.
int chooseGreedy(const passmode::LevelBoard& board) {
    const Needs needs = needsOf(board);
    int best = -1;
    std::size_t bestSize = 0;
    bool bestServes = false;
    for (const Group& group : listGroups(board)) {
        const bool serves = servesTarget(board, group, needs);
        if ((serves && !bestServes) || (serves == bestServes && group.cells.size() > bestSize)) {
            best = passmode::cellCode(group.x, group.y);
            bestSize = group.cells.size();
            bestServes = serves;
        }
    }
    return best;
}

int SearchPlayer::choose(const passmode::LevelBoard& board) {
    // Has to live until choose returns, so that the first trial taps and the deeper ones all fall
    // within its lifetime.
    BotRandom::Lookahead lookahead(random);
    std::vector<Trial> trials;
    for (const Group& group : listGroups(board)) {
        trials.push_back(tryGroup(board, group));
    }
    if (trials.empty()) {
        return -1;
    }
    std::sort(trials.begin(), trials.end(),
              [](const Trial& a, const Trial& b) { return a.value > b.value; });
    // A tap that wins at once needs no deeper look; among several, the sort has put the one with
    // the highest score first.
    if (trials.front().value >= kWon) {
        return trials.front().cell;
    }
    int best = trials.front().cell;
    double bestValue = -std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < std::min(kDeepCandidates, trials.size()); ++i) {
        // The value after the second tap replaces that of the first, so the first tap's own score
        // no longer counts. A second tap that wins brings at least kWon and beats any candidate
        // without one. On a tie the candidate with the better first value stays, or either one if
        // those were equal too.
        const double next = bestNextValue(trials[i].after);
        // A tap that leaves no move at all is worth what it is worth now.
        const double value =
            next == -std::numeric_limits<double>::infinity() ? trials[i].value : next;
        if (value > bestValue) {
            bestValue = value;
            best = trials[i].cell;
        }
    }
    return best;
}

}  // namespace levelbot
