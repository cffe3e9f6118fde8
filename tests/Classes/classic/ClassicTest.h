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

    // A board string from rows drawn top row first: '0' … '4' a gem, '.' an empty cell.
    // Rows not given are empty; each row is read from the left.
    static std::string boardOf(std::initializer_list<const char*> rowsTopFirst) {
        std::vector<int> cells(kNumTotalGems, -1);
        int y = static_cast<int>(rowsTopFirst.size()) - 1;
        for (const char* row : rowsTopFirst) {
            for (int x = 0; row[x] != '\0' && x < kBoardWidth; ++x) {
                cells[x + kBoardWidth * y] = row[x] == '.' ? -1 : row[x] - '0';
            }
            --y;
        }
        std::string text;
        for (int v : cells) {
            text += std::to_string(v) + ",";
        }
        return text;
    }

    // A run saved in the store, as the pause dialog's exit leaves it.
    void storeRun(const std::string& board, int score, int stage, int stageInitScore = 0) {
        GameData* record = GameData::getInstance();
        record->setBoard(board);
        record->setScore(score);
        record->setStage(stage);
        record->setIsGameSaved(true);
        engine::UserDefault::getInstance().setIntegerForKey("stageInitScore", stageInitScore);
    }

    // Runs a new classic scene, the way the main menu (resume) or a new game (no resume) does.
    GameScene* startClassic(bool resume) {
        driver.runScene(GameScene::scene(resume));
        return classic();
    }

    // The classic layer of the running scene, or null.
    GameScene* classic() const {
        engine::Scene* scene = runningScene();
        if (scene == nullptr) {
            return nullptr;
        }
        for (engine::Node* child : scene->getChildren()) {
            if (auto* layer = dynamic_cast<GameScene*>(child)) {
                return layer;
            }
        }
        return nullptr;
    }

    // The centre of a cell where the player sees it, in design points.
    static engine::Vec2 cellPoint(int x, int y) {
        return gGameLayer->convertToWorldSpace(
            engine::Vec2((x + 0.5f) * kGemSize, (y + 0.5f) * kGemSize));
    }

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
