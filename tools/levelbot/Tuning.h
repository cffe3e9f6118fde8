#pragma once

#include <map>
#include <vector>

#include "tools/levelbot/LevelStats.h"

// Moves for a level from a run that played it until its targets were met with `playedMoves`
// (moves to spare): the fewest moves with which the search player would have won its intended
// share of plays (LevelIdeas.h), but no more than leave its median win 3 moves to spare, no
// fewer than the greedy player needs for the first levels' goal (90 % of wins on a guided level)
// while its median win keeps fewer than 5 to spare, and for a level not meant to be
// hard enough for 40 % of wins, as far as the moves to spare allow. When the plays did not win
// that often even so, the played moves, so the next run gives more.
namespace levelbot {

int tunedMoves(int level, const PlayerSummary& greedy, const PlayerSummary& search,
               int playedMoves);

// Moves for a level from plays at its moves: fewer, while the search player's median win there
// keeps more than 4 moves to spare and the win rates stay at their least (the plays show
// exactly how each win would have gone with fewer moves, not how a loss would have with more).
int trimmedMoves(int level, const PlayerSummary& greedy, const PlayerSummary& search, int moves);

// Neighbours that would both be among the hardest tenth: the one not meant to be hard gets more
// moves, a move at a time, while its median win keeps at most 5 to spare (the other one when it
// has no moves to spare). `moves` by level.
void spreadHardest(std::map<int, int>& moves, const std::vector<LevelSummary>& levels);

}  // namespace levelbot
