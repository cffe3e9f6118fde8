#pragma once

#include "tools/levelbot/LevelStats.h"

// Moves for a level from a run that played it until its targets were met with `playedMoves`
// (moves to spare): the fewest moves with which the search player would have won its intended
// share of plays, and no fewer than the greedy player needs for the first levels' goal. When the
// plays did not win that often even so, the played moves, so the next run gives more.
namespace levelbot {

int tunedMoves(int level, const PlayerSummary& greedy, const PlayerSummary& search,
               double intendedWinRate, int playedMoves);

}  // namespace levelbot
