/*
 * Gathers the faults of a level's table row, map and targets into one list, and turns that list
 * into a yes or no for opening the level. The row is checked first, then the map, then the targets
 * against what the map places. Faults that do not block play leave the answer at yes.
 */
#include "passmode/LevelCheck.h"

#include "engine/base/Log.h"
#include "engine/tilemap/TMXMapInfo.h"
#include "passmode/LevelCheckRules.h"
#include "passmode/LevelTable.h"

namespace passmode {

std::string LevelProblem::describe() const {
    std::string where = level < 0 ? "" : "level " + std::to_string(level) + ": ";
    return file + ": " + where + field + ": " + message;
}

LevelProblems checkLevel(const LevelTable& table, int level) {
    LevelProblems problems;
    const LevelItem* row = table.at(level);
    checkLevelRow(row, level, problems);

    std::string file = levelMapFile(level);
    engine::TMXMapInfo map;
    std::string fault;
    if (!map.readFile(file, fault)) {
        // Without a readable map there is nothing to count targets against, so the check ends
        // here, keeping the row's faults.
        problems.push_back({file, level, "file", fault, true});
        return problems;
    }
    MapCensus census = checkLevelMap(map, level, problems);
    if (row != nullptr) {
        checkLevelTargets(*row, census, level, problems);
    }
    return problems;
}

bool isLevelPlayable(const LevelTable& table, int level) {
    for (const LevelProblem& problem : checkLevel(table, level)) {
        if (problem.blocksPlay) {
            engine::logError("level %d cannot be played: %s", level, problem.describe().c_str());
            return false;
        }
    }
    return true;
}

}  // namespace passmode
