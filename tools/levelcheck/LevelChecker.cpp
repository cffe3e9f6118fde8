/*
 * Gathers the problems of the level table and then of its levels into one list, stopping early
 * when the table cannot be read, since the later checks need its rows.
 */
#include "tools/levelcheck/LevelChecker.h"

#include <string>

#include "passmode/LevelCheckRules.h"
#include "passmode/LevelTable.h"

namespace levelcheck {

passmode::LevelProblems checkContent(passmode::LevelTable& table) {
    passmode::LevelProblems problems;
    if (!table.readFile(passmode::LevelTable::kFileName)) {
        problems.push_back(
            {passmode::LevelTable::kFileName, -1, "file", "missing or malformed", true});
        return problems;
    }
    if (table.size() != kLevelRows) {
        problems.push_back({passmode::LevelTable::kFileName, -1, "rows",
                            std::to_string(table.size()) + " rows; levels 0 to 200 need " +
                                std::to_string(kLevelRows),
                            false});
    }
    // Level 0 gets only the row check; 1 to 200 go through checkLevel, which looks at their maps
    // too.
    passmode::checkLevelRow(table.at(0), 0, problems);
    for (int level = 1; level < kLevelRows; ++level) {
        passmode::LevelProblems found = passmode::checkLevel(table, level);
        problems.insert(problems.end(), found.begin(), found.end());
    }
    return problems;
}

}  // namespace levelcheck
