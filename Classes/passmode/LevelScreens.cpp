/*
 * Switches the running scene to the level map or to a level, building each screen through a
 * replaceable maker function. Going to the next level first updates the saved record, because the
 * level maker takes no argument and the level to play is read from there.
 */
#include "passmode/LevelScreens.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "passmode/GameScene.h"
#include "passmode/LevelLayer.h"
#include "passmode/PassGameData.h"

namespace passmode {

namespace {

// The two screens the level mode's dialogs lead to.
LevelScreens::Makers defaultMakers() {
    return {&LevelLayer::scene, [] { return GameScene::scene(); }};
}

LevelScreens::Makers& makers() {
    static LevelScreens::Makers current = defaultMakers();
    return current;
}

void replaceBy(const std::function<engine::Scene*()>& maker, const char* screen) {
    // Both an unset maker and one that returns null leave the running scene in place and log an
    // error.
    engine::Scene* scene = maker ? maker() : nullptr;
    if (scene == nullptr) {
        engine::logError("LevelScreens: no %s to go to", screen);
        return;
    }
    engine::Director::getInstance().replaceScene(scene);
}

}  // namespace

void LevelScreens::showLevelMap() {
    replaceBy(makers().levelMap, "level map");
}

void LevelScreens::playCurrentLevel() {
    replaceBy(makers().level, "level scene");
}

void LevelScreens::playNextLevel() {
    PassGameData* record = PassGameData::getInstance();
    const int next = record->getCurrentLevel() + 1;
    // This test comes before the record changes, so a refused start keeps the current level.
    // Levels below the highest opened one pass even with no life left.
    if (next == record->getMaxLevel() && record->getLifeCount() == 0) {
        showLevelMap();
        return;
    }
    record->setCurrentLevel(next);
    if (next <= kLastLevel) {
        playCurrentLevel();
    } else {
        showLevelMap();
    }
}

void LevelScreens::setMakers(Makers replacement) {
    makers() = std::move(replacement);
}

void LevelScreens::useDefaultMakers() {
    makers() = defaultMakers();
}

}  // namespace passmode
