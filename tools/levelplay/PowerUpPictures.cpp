/*
 * Starts a level, taps a power-up's button and saves the picture only once the scene reports that
 * power-up as selected. A failed start, a missing button or a tap that selects nothing returns
 * false before a file is written.
 */
#include "PowerUpPictures.h"

#include <cstdio>

#include "harness/HeadlessGame.h"
#include "harness/LevelRun.h"
#include "harness/SceneDriver.h"
#include "passmode/GameScene.h"

namespace {

// The first level on which all four power-ups are open.
constexpr int kAllPowerUpsOpen = 23;
// Serves as the button's index, the tag of the child to tap and the value the scene reports as
// selected.
constexpr int kLollipop = 1;
// Long enough for the armed look to show after the press.
constexpr unsigned kFramesAfterThePress = 10;

}  // namespace

bool savePowerUpBarPicture(harness::HeadlessGame& game, harness::SceneDriver& driver,
                           const std::string& folder) {
    if (!harness::startLevel(driver, kAllPowerUpsOpen) || !harness::waitForLevelPlay(driver)) {
        std::fprintf(stderr, "jellyrun-levelplay: level %d did not start\n", kAllPowerUpsOpen);
        return false;
    }
    passmode::GameScene* level = harness::runningLevel();
    // A null level gives a null button, so the check below covers both.
    engine::Node* button = level != nullptr ? level->powerUpButton(kLollipop) : nullptr;
    if (button == nullptr || button->getChildByTag(kLollipop) == nullptr) {
        std::fprintf(stderr, "jellyrun-levelplay: the level has no lollipop button\n");
        return false;
    }
    driver.tapOn(button->getChildByTag(kLollipop));
    driver.stepFrames(kFramesAfterThePress);
    const std::string path = folder + "/powerup-armed.png";
    if (level->getSelectedPowerUp() != kLollipop || !game.savePicture(path)) {
        std::fprintf(stderr, "jellyrun-levelplay: cannot draw %s\n", path.c_str());
        return false;
    }
    std::printf("wrote %s\n", path.c_str());
    return true;
}
