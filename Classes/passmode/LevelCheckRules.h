#pragma once

#include <map>
#include <string>

#include "passmode/LevelCheck.h"

namespace engine {
class TMXMapInfo;
}

namespace passmode {

struct LevelItem;

// What a map places that targets count on.
struct MapCensus {
    int locks = 0;
    int obstacles = 0;
    std::map<int, int> pieces;
};

// Appends the faults of a level's row (null for a level the table has no row for).
void checkLevelRow(const LevelItem* row, int level, LevelProblems& problems);

// Appends the faults of a read map and answers what it places.
MapCensus checkLevelMap(const engine::TMXMapInfo& map, int level, LevelProblems& problems);

// Appends the targets of a row that the level cannot fulfil with what its map places.
void checkLevelTargets(const LevelItem& row, const MapCensus& census, int level,
                       LevelProblems& problems);

// "share/map/m<level>.tmx".
std::string levelMapFile(int level);

}  // namespace passmode
