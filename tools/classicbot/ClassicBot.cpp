/*
 * Plays the classic mode by looking at the live game before each frame and making at most one tap.
 * The single-frame step picks the tap from what is on screen: menu entry, continue offer or
 * settled board. The stage loop repeats that step and watches the game's global flags to cut the
 * run into stages, measuring each from its set-up to its verdict.
 */
#include "ClassicBot.h"

#include <chrono>

#include "GameData.h"
#include "GameScene.h"
#include "engine/director/Director.h"
#include "engine/store/UserDefault.h"
#include "harness/ClassicRun.h"
#include "harness/SceneDriver.h"
#include "harness/SceneSearch.h"

namespace {

double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool continueOfferShown() {
    // Only a fully opaque offer counts, so no tap is sent while it is still partly transparent.
    const engine::Node* offer = harness::findOnScreen("layerContinue");
    return offer != nullptr && offer->isVisible() && offer->getOpacity() == 255;
}

// The verdict is in once a cleared stage has added its bonus or a lost run shows its offer.
bool stageDecided() {
    return gIsAllGameOver || (gIsGameOver && !gIsStageInited);
}

}  // namespace

int ClassicBot::largestGroupCell() {
    int best = -1;
    // Starting at 1 with a strict comparison leaves single gems out and keeps the first of equals:
    // group sizes 3, 5, 5 answer the first cell of size 5.
    std::size_t bestSize = 1;
    for (int i = 0; i < kNumTotalGems; ++i) {
        // A negative value marks a cell without a gem.
        if (gBoard[i] < 0) {
            continue;
        }
        CellList group;
        findConnectedGems(group, i % kBoardWidth, i / kBoardWidth);
        if (group.size() > bestSize) {
            bestSize = group.size();
            best = i;
        }
    }
    return best;
}

bool ClassicBot::playFrame() {
    bool tapped = false;
    GameScene* scene = harness::runningClassic();
    if (scene == nullptr) {
        // The main menu, after giving up: a new run.
        if (engine::Node* entry = harness::findOnScreen("classic")) {
            driver.tapOn(entry);
            tapped = true;
        }
    } else if (continueOfferShown()) {
        const bool canPay = GameData::getInstance()->getPropCount() >= GameScene::kContinueCost;
        driver.tapOn(harness::findOnScreen(canPay ? "continueButton" : "giveUpButton"));
        tapped = true;
    } else if (GameScene::isStageInPlay() && !scene->isBrushModeOn() && isBoardSettled()) {
        const int cell = largestGroupCell();
        if (cell >= 0) {
            harness::tapClassicCell(driver, cell % kBoardWidth, cell / kBoardWidth);
            tapped = true;
        }
    }
    // The frame runs even without a tap; otherwise a moving board would never settle and the bot
    // would wait forever.
    driver.stepFrames(1);
    return tapped;
}

std::vector<ClassicBot::StageResult> ClassicBot::play(int count, std::uint64_t frameLimit) {
    std::vector<StageResult> results;
    engine::Director& director = engine::Director::getInstance();
    bool inStage = false;
    StageResult current;
    int startScore = 0;
    std::uint64_t startFrame = 0;
    double startTime = 0;
    for (std::uint64_t frame = 0; frame < frameLimit && static_cast<int>(results.size()) < count;
         ++frame) {
        // The start values are taken before the frame runs, so a tap made in this very frame
        // already belongs to the stage. Both flags must be down again first, which keeps one
        // verdict from being recorded twice.
        if (!inStage && harness::runningClassic() != nullptr && gIsStageInited && !gIsGameOver &&
            !gIsAllGameOver) {
            inStage = true;
            current = StageResult{};
            current.stage = gCurrentStage;
            startScore = engine::UserDefault::getInstance().getIntegerForKey("stageInitScore", 0);
            startFrame = director.getTotalFrames();
            startTime = wallSeconds();
        }
        playFrame();
        // Checked after the frame, because the frame may have brought the verdict or taken the
        // classic scene away.
        if (inStage && (harness::runningClassic() == nullptr || stageDecided())) {
            inStage = false;
            current.cleared = !gIsAllGameOver;
            current.points = gScore - startScore;
            current.frames = director.getTotalFrames() - startFrame;
            current.seconds = wallSeconds() - startTime;
            results.push_back(current);
        }
    }
    return results;
}
