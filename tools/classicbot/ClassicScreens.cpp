/*
 * Drives the game through its classic screens in a fixed order and saves a picture of each. A
 * small helper steps frames until a condition holds, writes the pictures and remembers whether
 * anything went wrong. A failure does not stop the tour: it is logged and kept in one flag, which
 * becomes the result. Later screens start from runs put into the store beforehand, so a single tap
 * is enough to reach the end of a stage.
 */
#include "ClassicScreens.h"

#include <filesystem>
#include <functional>
#include <string>

#include "ClassicBot.h"
#include "GameScene.h"
#include "MainScene.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scenefile/AnimationManager.h"
#include "harness/ClassicRun.h"
#include "harness/HeadlessGame.h"
#include "harness/SceneDriver.h"
#include "harness/SceneSearch.h"

namespace {

class Shots {
public:
    Shots(harness::HeadlessGame& game, harness::SceneDriver& driver, std::string folder)
        : game(game), driver(driver), folder(std::move(folder)) {}

    // The condition is tested before each frame, so one that already holds costs no frames. The
    // default limit of 3000 frames is 50 s of play at 60 frames a second; running out clears ok
    // for good.
    bool waitFor(const char* what, const std::function<bool()>& done, int limit = 3000) {
        for (int frame = 0; frame < limit; ++frame) {
            if (done()) {
                return true;
            }
            driver.stepFrames(1);
        }
        engine::logError("jellyrun-classicbot: the screens never reached %s", what);
        ok = false;
        return false;
    }

    void write(const char* name) {
        const std::string path = folder + "/" + name;
        if (!game.savePicture(path)) {
            engine::logError("jellyrun-classicbot: cannot write %s", path.c_str());
            ok = false;
            return;
        }
        std::printf("wrote %s\n", path.c_str());
    }

    // Without a classic scene or its animation manager the name is empty, so a comparison with a
    // sequence name simply fails and the wait goes on.
    std::string timeline() const {
        GameScene* scene = harness::runningClassic();
        return scene != nullptr && scene->getAnimationManager() != nullptr
                   ? scene->getAnimationManager()->getRunningSequenceName()
                   : std::string();
    }

    harness::HeadlessGame& game;
    harness::SceneDriver& driver;
    std::string folder;
    bool ok = true;
};

}  // namespace

bool ClassicScreens::renderAll(harness::HeadlessGame& game, harness::SceneDriver& driver,
                               const std::string& folder) {
    std::error_code error;
    // The error code keeps this call from throwing; a folder that could not be made shows up later
    // as pictures that cannot be written.
    std::filesystem::create_directories(folder, error);
    Shots shots(game, driver, folder);

    engine::Director::getInstance().replaceScene(MainScene::scene());
    driver.stepFrames(90);
    shots.write("main-menu.png");

    // A stage in play: a fresh run fills, and the bot clears its largest group.
    harness::startClassic(driver, false);
    if (shots.waitFor("a full board", [] { return gInitedBoardSprite && isBoardSettled(); })) {
        const int cell = ClassicBot::largestGroupCell();
        harness::tapClassicCell(driver, cell % kBoardWidth, cell / kBoardWidth);
        driver.stepFrames(14);
        shots.write("classic-play.png");

        // The clear must finish before the pause tap. The result is not needed here, since a
        // timeout has already cleared ok.
        shots.waitFor("a still board", [] { return isBoardSettled(); });
        driver.tapOn(harness::findOnScreen("pauseButton"));
        // The dialog pops in over 0.3 s.
        driver.stepFrames(24);
        shots.write("pause.png");
        driver.tapOn(harness::findOnScreen("resume"));
    }

    // A stage near its end: one pair left to clear, two gems left over.
    harness::storeClassicRun(harness::boardOf({"0012......"}), 880, 0);
    harness::startClassic(driver, true);
    // The pair of 0s lies in columns 0 and 1, so this tap clears it; the 1 and 2 left over cannot
    // form a group.
    harness::tapClassicCell(driver, 0, 0);
    if (shots.waitFor("the stage-end panel", [] { return gIsGameOver; })) {
        // The panel has faded in, the leftovers are about to pop.
        driver.stepFrames(118);
        shots.write("stage-end.png");
        // The two banners are awaited in the order in which they play. Both waits sit inside the
        // panel's branch, so a stage that never ends costs one timeout instead of three.
        if (shots.waitFor("the stage-clear banner", [&] { return shots.timeline() == "Win"; })) {
            driver.stepFrames(30);
            shots.write("stage-clear.png");
        }
        if (shots.waitFor("the next-stage banner",
                          [&] { return shots.timeline() == "NewStage"; })) {
            driver.stepFrames(40);
            shots.write("new-stage.png");
        }
    }

    // A lost stage: the last pair leaves 28 gems and far too few points.
    harness::storeClassicRun(harness::boardOf({"4012340123", "2340123401", "0023401234"}), 300, 2);
    harness::startClassic(driver, true);
    // The pair is the 00 that opens the last string, the bottom row. Once it is gone, no two equal
    // gems touch in the remaining 28, so the stage ends here.
    harness::tapClassicCell(driver, 0, 0);
    shots.waitFor("the continue offer", [&] {
        const engine::Node* offer = harness::findOnScreen("layerContinue");
        return offer != nullptr && offer->isVisible() && offer->getOpacity() == 255;
    });
    // Written even after a timeout; the picture then shows where the game got stuck, while ok
    // already makes the result false.
    shots.write("continue-offer.png");
    return shots.ok;
}
