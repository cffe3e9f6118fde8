#pragma once

#include <vector>

#include "passmode/LevelBoard.h"

// What the bot's players read from and try on the game's own board model: the groups a tap
// would clear, a copy to try a tap on, and that copy brought to rest.
namespace levelbot {

struct Group {
    int x = 0;
    int y = 0;
    int type = 0;
    passmode::CellList cells;
};

// Every group of two or more resting normal candies, one entry a group (its first cell in
// column order is the cell to tap).
std::vector<Group> listGroups(const passmode::LevelBoard& board);
// A copy whose targets are its own (the board's target items are shared when copied).
passmode::LevelBoard copyBoard(const passmode::LevelBoard& board);
// Lands every movement and refills, pass after pass, until the board is still; moves are not
// timed, so pieces land in column order rather than the scene's order.
void settleBoard(passmode::LevelBoard& board);

}  // namespace levelbot
