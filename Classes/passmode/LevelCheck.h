#pragma once

#include <string>
#include <vector>

namespace passmode {

class LevelTable;

// One fault of a level's files: where it is (file, level, field) and what is wrong. A fault that
// blocks play would crash or stall the board; the others make a level unfair or unwinnable.
struct LevelProblem {
    std::string file;
    // -1 for a fault of the whole table.
    int level = 0;
    std::string field;
    std::string message;
    bool blocksPlay = false;

    // "file: level N: field: message" (without the level for the whole table).
    std::string describe() const;
};

using LevelProblems = std::vector<LevelProblem>;

// Every fault of one level: its row of the table and its map file "share/map/m<level>.tmx",
// read through the engine's files.
LevelProblems checkLevel(const LevelTable& table, int level);

// Whether the level can be opened: false, with one error line naming the file and field, when
// its row or map has a fault that blocks play.
bool isLevelPlayable(const LevelTable& table, int level);

}  // namespace passmode
