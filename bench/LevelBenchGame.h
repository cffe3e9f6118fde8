#pragma once

#include <cstdint>
#include <random>

#include "engine/platform/Platform.h"
#include "harness/HeadlessGame.h"
#include "harness/LevelRun.h"
#include "harness/SceneDriver.h"
#include "passmode/GameScene.h"

// The game launched headless for the level benchmarks with fixed random numbers and clock,
// candies included, and the tutorial switched off, so a level plays from its first frame.
struct LevelBenchGame {
    explicit LevelBenchGame(const engine::Size& frame = engine::Size(640, 960)) {
        engine::platform::Hooks hooks;
        hooks.strongRandom = [this] { return static_cast<std::uint32_t>(candies()); };
        engine::platform::setHooks(hooks);
        launched = game.launch(frame);
        harness::skipGuides();
    }

    harness::SceneDriver driver;
    harness::HeadlessGame game{harness::HeadlessGame::Options{JELLYRUN_RESOURCE_DIR, 11}};
    std::mt19937 candies{3};
    bool launched = false;
};

// One frame of play: a simple player taps the largest group whenever the board is still.
inline void playSimpleFrame(harness::SceneDriver& driver) {
    passmode::GameScene* level = harness::runningLevel();
    if (level != nullptr && level->getBoard().isStill()) {
        const int cell = harness::largestLevelGroupCell();
        if (cell >= 0) {
            harness::tapLevelCell(driver, cell % passmode::kBoardSize, cell / passmode::kBoardSize);
        }
    }
    driver.stepFrames(1);
}
