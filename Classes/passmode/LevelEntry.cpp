#include "passmode/LevelEntry.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "passmode/LevelLayer.h"

namespace passmode {

// The level scene is the board's; until it exists, playing a level stays on the map.
void LevelEntry::startLevelScene() {
    engine::logError("LevelEntry: the level scene is not built yet; staying on the map");
}

bool LevelEntry::isLevelScene(const engine::Node*) {
    return false;
}

void LevelEntry::leaveLevelScene(engine::Node*) {
    startLevelMap();
}

void LevelEntry::startLevelMap() {
    engine::Director::getInstance().replaceScene(LevelLayer::scene());
}

}  // namespace passmode
