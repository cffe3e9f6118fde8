#pragma once

#include <map>
#include <vector>

#include "tools/levelbot/LevelStats.h"

// Moves for a level from a run that played it until its targets were met with `playedMoves`
// (moves to spare): the fewest moves with which the search player would have won its intended
// share of plays (LevelIdeas.h), but no more than leave its median win 3 moves to spare, no
// fewer than the greedy player needs for the first levels' goal, and for a level not meant to be
// hard enough for 40 % of wins, as far as the moves to spare allow. When the plays did not win
// that often even so, the played moves, so the next run gives more.
namespace levelbot {

int tunedMoves(int level, const PlayerSummary& greedy, const PlayerSummary& search,
               int playedMoves);

// Neighbours that would both be among the hardest tenth: the one not meant to be hard gets more
// moves, a move at a time, while its median win keeps at most 5 to spare. `moves` by level.
void spreadHardest(std::map<int, int>& moves, const std::vector<LevelSummary>& levels);

}  // namespace levelbot
