#include "BonusPicture.h"

#include <cstdio>

#include "harness/HeadlessGame.h"
#include "harness/LevelRun.h"
#include "harness/SceneDriver.h"
#include "passmode/GameScene.h"

namespace {

// The awards can wait for power pieces to go off and the board to refill first.
constexpr int kFramesToTheFirstBomb = 900;
// After the first bomb: its blast shows and the next piece turns into a bomb.
constexpr unsigned kFramesAfterTheFirstBomb = 8;

}  // namespace

bool saveBonusPicture(harness::HeadlessGame& game, harness::SceneDriver& driver, int level,
                      const std::string& folder) {
    if (!harness::playIntoTheBonus(driver, level)) {
        std::fprintf(stderr, "jellyrun-levelplay: level %d reached no bonus\n", level);
        return false;
    }
    passmode::GameScene* scene = harness::runningLevel();
    const int moves = scene->getMovesLeft();
    for (int frame = 0; frame < kFramesToTheFirstBomb && scene->getMovesLeft() == moves; ++frame) {
        driver.stepFrames(1);
    }
    driver.stepFrames(kFramesAfterTheFirstBomb);
    const std::string path = folder + "/bonus.png";
    if (!game.savePicture(path)) {
        std::fprintf(stderr, "jellyrun-levelplay: cannot write %s\n", path.c_str());
        return false;
    }
    std::printf("wrote %s\n", path.c_str());
    return true;
}
