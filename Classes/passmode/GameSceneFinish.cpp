/*
 * Counts a level's moves down and brings the level to its end, won, lost or quit. With no moves
 * left, judgeFinish sends play to winLevel or failLevel; both report the score, and the win also
 * updates the player's saved record. showFinishBar then runs the banner as a chain of actions
 * whose last step opens the result panel, so the panel comes after the banner has left. `finished`
 * marks a decided level and is cleared again by addStep, while `finishBarShown` lets the banner
 * start once.
 */
#include <map>
#include <string>

#include "AnalyticsEvent.h"
#include "BaseLayer.h"
#include "TextFormat.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "engine/analytics/AnalyticsStubs.h"
#include "engine/audio/Audio.h"
#include "engine/director/Director.h"
#include "engine/sprites/Sprite.h"
#include "passmode/GameBackLayer.h"
#include "passmode/GameFailLayer.h"
#include "passmode/GameScene.h"
#include "passmode/GameWinLayer.h"
#include "passmode/LevelItem.h"
#include "passmode/LevelScreens.h"
#include "passmode/PassGameData.h"

namespace passmode {

namespace {

// With the wait, the two moves and the hold, the result panel opens 0.5 + 0.5 + 1.5 + 0.5 = 3
// seconds after showFinishBar.
constexpr float kBannerWait = 0.5f;
constexpr float kBannerMove = 0.5f;
constexpr float kBannerHold = 1.5f;
// Where the banner stops above the window's centre, and where its words sit on it.
constexpr float kWinBannerLift = 80;
constexpr float kFailBannerLift = 20;
// The words sit 6 points below the middle of the win banner but 33 above the middle of the fail
// banner.
constexpr float kWinWordsShift = -6;
constexpr float kFailWordsShift = 33;

const char* boolText(bool value) {
    return value ? "true" : "false";
}

}  // namespace

// The guide goes out of sight even when no move is left to take. The hint starts with the move
// that leaves five: 6 becomes 5 and showStepHint runs, and it runs again at 4, where it finds its
// glow in place.
void GameScene::removeStep() {
    hideGuide();
    if (movesLeft < 1) {
        return;
    }
    --movesLeft;
    ++stepsUsed;
    showMoves();
    if (movesLeft <= 5) {
        showStepHint();
    }
}

// `stepsUsed` stays as it is, so the moves dropped here do not count as taken in the finish
// report.
void GameScene::removeAllStep() {
    movesLeft = 0;
    showMoves();
}

// Takes a decided level back into play. The flags are cleared before the search because
// findSolutionRetry may itself end the level and set `finished` again.
void GameScene::addStep(int moves) {
    bonusMode = false;
    finished = false;
    movesLeft += moves;
    showMoves();
    findSolutionRetry();
}

// Returns true when the level was decided, which tells onHintHide not to look for another move.
// Targets met with moves still left give false: the level plays on until the count is 0.
bool GameScene::judgeFinish() {
    if (movesLeft != 0) {
        return false;
    }
    if (board.allTargetsMet()) {
        winLevel();
    } else {
        failLevel();
    }
    return true;
}

void GameScene::winLevel() {
    finished = true;
    reportFinishScore(true);
    PassGameData* record = PassGameData::getInstance();
    const int stage = levelItem->stageid;
    // The life the first move took is given back when the newest level is won.
    if (stage == record->getMaxLevel()) {
        // This must come before setMaxLevel, which ends the equality tested above. Winning level
        // 12 as the newest gives the life and raises the record to 13; winning 12 again gives
        // none.
        record->addLifeCount(1);
    }
    record->updateLifeCount();
    if (stage >= record->getMaxLevel()) {
        record->setMaxLevel(stage + 1);
    }
    // A replay with a lower or equal score leaves the stored best alone.
    if (score > record->getLevelMaxScore(stage)) {
        record->setLevelMaxScore(stage, score);
    }
    showFinishBar(true);
}

void GameScene::failLevel() {
    finished = true;
    reportFinishScore(false);
    const int stage = levelItem->stageid;
    // Up to this level the player gets the fail banner directly, without the out-of-moves dialog.
    if (stage > kLastLevelWithoutOffer) {
        // The dialog is handed a pointer to `levelState`, so the figures must be filled in before
        // it is made.
        fillLevelState();
        // Above the board's layers, as every dialog over the level: at the default order the
        // pieces would be drawn over it.
        if (GameBackLayer* offer =
                GameBackLayer::getLayer(GameBackLayer::kKindOutOfMoves, &levelState)) {
            // `finishBarShown` is still false on this path, so giving up in the dialog can bring
            // the fail banner later.
            addChild(offer, kDialogZOrder);
        } else {
            // Without the offer the level would stay decided with nothing to leave it by.
            showFinishBar(false);
        }
    } else {
        showFinishBar(false);
    }
    sendAnalyticsEvent("game_finish_fail", {{"level", formatted("%d", stage)}});
    // Only the mission name is reported here; openFinishPanel reports the level name once the fail
    // banner is over.
    engine::AnalyticsStubs::onMissionFailed(formatted("mission%d", stage), "fail");
}

// The level number is part of the event's name, as in "game_finish_score_7". "prop" is a weighted
// sum, not a count: two lollipops and one bomb give 2 × 1 + 1000 = 1002.
void GameScene::reportFinishScore(bool success) {
    const std::map<std::string, std::string> parameters = {
        {"__ct__", formatted("%d", score)},
        {"succ", boolText(success)},
        {"step", formatted("%d", stepsUsed)},
        {"prop", formatted("%d", propsUsed)},
        {"star", formatted("%d", levelItem->starsForScore(score))},
    };
    sendAnalyticsEvent(formatted("game_finish_score_%d", levelItem->stageid), parameters);
}

void GameScene::showFinishBar(bool success) {
    // The level ends once: a give-up pressed in a dialog left open over a level that has
    // meanwhile been won must not end it again as lost.
    if (finishBarShown) {
        return;
    }
    finishBarShown = true;
    // Needed here as well, since findSolutionRetry can lose a level without passing through
    // failLevel.
    finished = true;
    if (PassGameData::getInstance()->isMusicOn()) {
        engine::Audio::getInstance().playBackgroundMusic(
            success ? "sounds/Cartoon_Win.wav" : "sounds/disappointment.wav", false);
    }
    engine::Sprite* banner = engine::Sprite::createWithSpriteFrameName(
        success ? "images/bg_stage_pass.png" : "images/bg_stage_fail.png");
    // Without a banner there is no action to open the panel at its end, so it opens at once.
    if (banner == nullptr) {
        openFinishPanel(success);
        return;
    }
    const engine::Size size = banner->getContentSize();
    if (engine::Sprite* words = engine::Sprite::createWithSpriteFrameName(
            success ? "text/finish-stage.png" : "text/gameover.png")) {
        // The words are the banner's child, so they are placed in its coordinates and travel with
        // it.
        words->setPosition(size.width / 2,
                           size.height / 2 + (success ? kWinWordsShift : kFailWordsShift));
        banner->addChild(words);
    }
    const engine::Size window = engine::Director::getInstance().getWinSize();
    // A whole banner height above the window hides it fully: for a window 960 high and a centred
    // banner of 200, y is 1160 and the lower edge 1060.
    const engine::Vec2 start(window.width / 2, window.height + size.height);
    // In the same window the win banner stops at 480 + 80 = 560 and the fail banner at 480 + 20 =
    // 500.
    const engine::Vec2 shown(window.width / 2,
                             window.height / 2 + (success ? kWinBannerLift : kFailBannerLift));
    banner->setPosition(start);
    bannerLayer->addChild(banner);
    banner->runAction(engine::Sequence::create(
        engine::DelayTime::create(kBannerWait), engine::MoveTo::create(kBannerMove, shown),
        engine::DelayTime::create(kBannerHold), engine::MoveTo::create(kBannerMove, start),
        engine::CallFunc::create([this, banner, success] {
            banner->removeFromParent();
            openFinishPanel(success);
        })));
}

// The reports go out even when the panel could not be made.
void GameScene::openFinishPanel(bool success) {
    const int stage = levelItem->stageid;
    if (success) {
        if (GameWinLayer* win = GameWinLayer::getLayer(0)) {
            addChild(win, kDialogZOrder);
        }
        engine::AnalyticsStubs::onMissionCompleted(formatted("level%d", stage));
        engine::AnalyticsStubs::onMissionCompleted(formatted("mission%d", stage));
    } else {
        if (GameFailLayer* fail = GameFailLayer::getLayer()) {
            addChild(fail, kDialogZOrder);
        }
        engine::AnalyticsStubs::onMissionFailed(formatted("level%d", stage), "fail");
    }
}

// Called right before each GameBackLayer is made, so that the dialog starts from the current score
// and targets.
void GameScene::fillLevelState() {
    levelState.score = score;
    levelState.onestar = levelItem->onestar;
    levelState.removedCount = board.getRemovedCount();
    levelState.targets = board.getTargets();
}

void GameScene::onBack() {
    // A level already decided is left through its own dialogs, never as a quit.
    if (finished) {
        return;
    }
    // Before the level has started there is nothing to lose: the map opens without a question or a
    // report.
    if (!levelStarted) {
        LevelScreens::showLevelMap();
        return;
    }
    fillLevelState();
    if (GameBackLayer* quit = GameBackLayer::getLayer(GameBackLayer::kKindQuit, &levelState)) {
        addChild(quit, kDialogZOrder);
    }
    engine::AnalyticsStubs::onMissionFailed(formatted("level%d", levelItem->stageid), "quit");
    engine::AnalyticsStubs::onMissionFailed(formatted("mission%d", levelItem->stageid), "quit");
}

// Looks at direct children only, so a dialog must derive from BaseLayer and be added to the scene
// itself to be found.
bool GameScene::hasDialogOpen() const {
    for (engine::Node* child : getChildren()) {
        if (dynamic_cast<BaseLayer*>(child) != nullptr) {
            return true;
        }
    }
    return false;
}

}  // namespace passmode
