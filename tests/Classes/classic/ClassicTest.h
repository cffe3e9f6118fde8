#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "Classes/dialogs/DialogTest.h"
#include "GameBoard.h"
#include "GameData.h"
#include "GameScene.h"
#include "engine/labels/Label.h"
#include "engine/scenefile/AnimationManager.h"
#include "engine/store/UserDefault.h"
#include "harness/ClassicRun.h"

// The classic scene as a player meets it: the shipped scene file and assets, a real store in a
// temporary folder, the headless engine stepping real frames, and fingers on design points.
// Boards come either from a saved run written into the store (the scene restores it as the
// player left it) or from the filling step fed by a random source the test controls.
class ClassicTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        engine::platform::Hooks hooks;
        hooks.standardRandom = [this] { return nextRandom(); };
        hooks.wallClock = [this] { return clock; };
        engine::platform::setHooks(hooks);
        // Each test is a fresh start of the app: the run's flags are as the process begins.
        gIsStageInited = gIsAllGameOver = gIsFinishStageShown = gGameOverStageAdded = false;
        gIsGameOver = gInitedBoardSprite = false;
    }

    static std::string boardOf(std::initializer_list<const char*> rowsTopFirst) {
        return harness::boardOf(rowsTopFirst);
    }

    // A run saved in the store, as the pause dialog's exit leaves it.
    void storeRun(const std::string& board, int score, int stage, int stageInitScore = 0) {
        harness::storeClassicRun(board, score, stage);
        engine::UserDefault::getInstance().setIntegerForKey("stageInitScore", stageInitScore);
    }

    // Runs a new classic scene, the way the main menu (resume) or a new game (no resume) does.
    GameScene* startClassic(bool resume) {
        driver.runScene(GameScene::scene(resume));
        return classic();
    }

    // The classic layer of the running scene, or null.
    GameScene* classic() const { return harness::runningClassic(); }

    // The centre of a cell where the player sees it, in design points.
    static engine::Vec2 cellPoint(int x, int y) { return harness::classicCellPoint(x, y); }

    void tapCell(int x, int y) { driver.tap(cellPoint(x, y)); }

    // Steps frames until `done` holds, at most `limit`; answers whether it came true.
    bool stepUntil(const std::function<bool()>& done, int limit = 3000) {
        for (int frame = 0; frame < limit; ++frame) {
            if (done()) {
                return true;
            }
            driver.stepFrames(1);
        }
        return done();
    }

    bool stepUntilSettled() {
        return stepUntil([] { return isBoardSettled(); });
    }

    // The timeline playing now ("" when none).
    std::string runningTimeline() const {
        GameScene* layer = classic();
        return layer != nullptr && layer->getAnimationManager() != nullptr
                   ? layer->getAnimationManager()->getRunningSequenceName()
                   : std::string();
    }

    // The timelines that start while frames are stepped until `done` (or the limit), in order.
    std::vector<std::string> timelinesUntil(const std::function<bool()>& done, int limit = 3000) {
        std::vector<std::string> seen;
        stepUntil(
            [&] {
                std::string now = runningTimeline();
                if (!now.empty() && (seen.empty() || seen.back() != now)) {
                    seen.push_back(now);
                }
                return done();
            },
            limit);
        return seen;
    }

    int effectCount(const std::string& file) {
        int count = 0;
        for (const std::string& played : audio().effectsPlayed()) {
            count += played == file ? 1 : 0;
        }
        return count;
    }

    std::string text(engine::Label* label) const { return label ? label->getString() : "<none>"; }

    static bool storedBool(const char* key) {
        return engine::UserDefault::getInstance().getBoolForKey(key, false);
    }

    // The wall clock, in seconds, as the game sees it.
    double clock = 1700000000.0;
    // Colours the filling step hands out, in turn; after them colours count up.
    std::vector<int> randoms;
    std::size_t randomIndex = 0;
    int counter = 0;

private:
    int nextRandom() {
        if (randomIndex < randoms.size()) {
            return randoms[randomIndex++];
        }
        return counter++;
    }
};
