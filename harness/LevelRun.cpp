/*
 * Starts a level and plays it by finger alone. Everything goes through the running scene:
 * `runningLevel` looks the level layer up afresh on each call, so no pointer is kept across frames
 * in which the scene may change. The waiting functions poll that layer and step one frame at a
 * time, and `playIntoTheBonus` joins the pieces into start, wait and play, repeated for each try.
 */
#include "harness/LevelRun.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "harness/SceneDriver.h"
#include "passmode/Candy.h"
#include "passmode/CandyTypes.h"
#include "passmode/GameScene.h"
#include "passmode/GuideTable.h"
#include "passmode/LevelLayer.h"
#include "passmode/PassGameData.h"

namespace harness {

bool startLevel(SceneDriver& driver, int level) {
    passmode::PassGameData* record = passmode::PassGameData::getInstance();
    // The levels are read before the scene is built, and the current level is set before it too,
    // because `scene()` takes no level number.
    passmode::LevelLayer::initLevels();
    record->setCurrentLevel(level);
    engine::Scene* scene = passmode::GameScene::scene();
    if (scene == nullptr) {
        engine::logError("harness: level %d cannot be played", level);
        return false;
    }
    engine::Director::getInstance().replaceScene(scene);
    // The new scene comes on with this frame; `runningLevel` asked earlier could still see the old
    // one.
    driver.stepFrames(1);
    return runningLevel() != nullptr;
}

void skipGuides() {
    passmode::PassGameData::getInstance()->setGuideLevel(passmode::kGuideLevels);
}

passmode::GameScene* runningLevel() {
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    if (scene == nullptr) {
        return nullptr;
    }
    // Only direct children of the scene are looked at; a level layer nested deeper would not be
    // found.
    for (engine::Node* child : scene->getChildren()) {
        if (auto* level = dynamic_cast<passmode::GameScene*>(child)) {
            return level;
        }
    }
    return nullptr;
}

bool waitForLevelPlay(SceneDriver& driver, int limit) {
    for (int frame = 0; frame < limit; ++frame) {
        passmode::GameScene* level = runningLevel();
        // The test comes before the step, so a level that already takes taps costs no frame.
        if (level != nullptr && level->isInputEnabled()) {
            return true;
        }
        driver.stepFrames(1);
    }
    return false;
}

bool waitForStillBoard(SceneDriver& driver, int limit) {
    for (int frame = 0; frame < limit; ++frame) {
        passmode::GameScene* level = runningLevel();
        if (level != nullptr && level->getBoard().isStill()) {
            return true;
        }
        driver.stepFrames(1);
    }
    return false;
}

engine::Vec2 levelCellPoint(int x, int y) {
    passmode::GameScene* level = runningLevel();
    if (level == nullptr || level->getGameLayer() == nullptr) {
        return engine::Vec2();
    }
    // `xyToBoxPos` answers in the game layer's own space, while touches need world points, hence
    // the conversion.
    return level->getGameLayer()->convertToWorldSpace(level->xyToBoxPos(x, y));
}

void tapLevelCell(SceneDriver& driver, int x, int y) {
    if (runningLevel() != nullptr) {
        driver.tap(levelCellPoint(x, y));
    }
}

int largestLevelGroupCell() {
    passmode::GameScene* level = runningLevel();
    if (level == nullptr) {
        return -1;
    }
    const passmode::LevelBoard& board = level->getBoard();
    int best = -1;
    // Starting at 1 means a lone candy never wins, so a board without a group of two or more
    // answers −1. The strict comparison below keeps the first of equally large groups, going up
    // each column from x = 0.
    std::size_t bestSize = 1;
    for (int x = 0; x < passmode::kBoardSize; ++x) {
        for (int y = 0; y < passmode::kBoardSize; ++y) {
            // `hasPiece` must come first, as it guards the `pieceAt` calls after it.
            if (!board.hasPiece(x, y) || board.pieceAt(x, y).isMoving() ||
                !passmode::isNormalCandyType(board.pieceAt(x, y).type)) {
                continue;
            }
            passmode::CellList group;
            board.findConnectedGems_(x, y, group, board.pieceAt(x, y).type);
            if (group.size() > bestSize) {
                bestSize = group.size();
                best = passmode::cellCode(x, y);
            }
        }
    }
    return best;
}

namespace {

// A whole level at the simple player's pace, with room to spare.
constexpr int kFramesForALevel = 20000;

bool playRunningLevelIntoTheBonus(SceneDriver& driver) {
    for (int frame = 0; frame < kFramesForALevel; ++frame) {
        passmode::GameScene* level = runningLevel();
        // A level that is finished, or gone from the screen, before bonus mode was seen counts as
        // a lost try.
        if (level == nullptr || level->isFinished()) {
            return false;
        }
        if (level->isBonusMode()) {
            return true;
        }
        // Once the bonus is decided the loop stops tapping and only steps frames until bonus mode
        // begins.
        if (level->getBoard().isStill() && !level->isBonusDecided()) {
            const int cell = largestLevelGroupCell();
            if (cell >= 0) {
                // Undoes `cellCode`: on a board of 9, cell 23 is x = 23 % 9 = 5 and y = 23 / 9 =
                // 2.
                tapLevelCell(driver, cell % passmode::kBoardSize, cell / passmode::kBoardSize);
            }
        }
        driver.stepFrames(1);
    }
    return false;
}

}  // namespace

bool playIntoTheBonus(SceneDriver& driver, int level, int tries) {
    skipGuides();
    for (int attempt = 0; attempt < tries; ++attempt) {
        // The order matters: each step needs the one before it, and a failure in any of them uses
        // up one try.
        if (startLevel(driver, level) && waitForLevelPlay(driver) &&
            playRunningLevelIntoTheBonus(driver)) {
            return true;
        }
    }
    return false;
}

}  // namespace harness
