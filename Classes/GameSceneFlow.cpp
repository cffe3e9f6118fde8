// The classic run's stage flow: starting or resuming a run, setting up a stage, ending it with
// the leftover bonus, the chain of stage-end animations, the continue offer and leaving.
#include <algorithm>
#include <cstdint>

#include "AdHelper.h"
#include "AppDelegate.h"
#include "DialogButtons.h"
#include "GameData.h"
#include "GameScene.h"
#include "GameSound.h"
#include "LocalizedString.h"
#include "MainScene.h"
#include "MessageBridge.h"
#include "NoCoinsLayout.h"
#include "TextFormat.h"
#include "engine/actions/Blink.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/CallFuncN.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseBackOut.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/Hide.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/Sequence.h"
#include "engine/analytics/AnalyticsPlugin.h"
#include "engine/analytics/AnalyticsStubs.h"
#include "engine/director/Director.h"
#include "engine/labels/Label.h"
#include "engine/platform/Platform.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scenefile/AnimationManager.h"
#include "engine/sprites/Sprite.h"
#include "engine/store/UserDefault.h"
#include "engine/widgets/ControlButton.h"

namespace {

// Seconds between two full-screen advertisements asked for on leaving.
constexpr int kScreenAdPause = 180;
// onBack lifts loadingAd to this order, so it covers siblings with a lower one.
constexpr int kLoadingAdZOrder = 2000;
// The leftover gems pop one after the other, this far apart, the ninth and later together.
constexpr float kLeftGemStep = 0.1f;
// Gems 0 to 7 go at 0 to 0.7 seconds; from index 8 on the step is capped at 8, which puts them all
// at 0.8 seconds.
constexpr int kLeftGemSteps = 8;
// The bonus blinks, then flies onto the score.
constexpr float kBonusBlinkSeconds = 2;
constexpr float kBonusFlySeconds = 1;
constexpr float kTargetFlashSeconds = 2;
constexpr int kTargetFlashes = 6;
constexpr std::uint8_t kTargetFlashOpacity = 70;

// Takes the zero-based stage and pads it to three digits, so stage 7 gives "mission007". The
// begin, failed and completed events of a stage must use the same index to match each other.
std::string missionName(int stage) {
    return formatted("mission%03d", stage);
}

void setNumber(engine::Label* label, int value) {
    if (label != nullptr) {
        label->setString(std::to_string(value));
    }
}

int nowInSeconds() {
    return static_cast<int>(engine::platform::wallClock());
}

}  // namespace

// A run marked as lost is wiped in the record first, and only then are score and stage copied into
// the globals. After that either the saved board is put back or the stage is set up afresh; both
// ways end by showing the scores.
void GameScene::startRun() {
    engine::UserDefault& store = engine::UserDefault::getInstance();
    GameData* record = GameData::getInstance();
    // createGameOver raises this flag when a stage is lost and a paid continue lowers it. Finding
    // it still raised means the run was not continued, so it begins again at stage 0; the high
    // score is kept.
    if (store.getBoolForKey("fail", false)) {
        record->setStage(0);
        record->setScore(0);
        record->setIsGameSaved(false);
    }
    store.setBoolForKey("fail", false);

    gHighScore = record->getHighScore();
    gScore = record->getScore();
    gCurrentStage = record->getStage();
    const bool saved = record->isGameSaved();
    const std::string board = record->getBoard();
    // The record's flag alone is not enough: the scene must also be resuming and the board text
    // must hold something. Otherwise the stage starts over with the recorded score.
    if (saved && isResume && !board.empty()) {
        // Stays false until restoreBoard is done, because groupUnderPointer, for one, reads the
        // board only while this is true.
        gIsStageInited = false;
        gIsGameOver = false;
        setNumber(lblStage, gCurrentStage + 1);
        setNumber(lblTarget, getStageTarget(gCurrentStage));
        setBannerTexts(gCurrentStage);
        restoreBoard(board);
        gIsStageInited = true;
        setPauseEnabled(true);
    } else {
        initStage(gCurrentStage);
    }
    setNumber(lblHighScore, gHighScore);
    setNumber(lblScore, gScore);
}

// The banner announces the stage after the given one. During zero-based stage 4, shown as 5, it
// says 6 with the target of index 5. The localized texts serve as format patterns, so each needs a
// placeholder for its number.
void GameScene::setBannerTexts(int stage) {
    if (lblNewStageLevel) {
        lblNewStageLevel->setString(
            formatted(LocalizedString("game_splash_stage", nullptr), stage + 2));
    }
    if (lblNewStageTarget) {
        lblNewStageTarget->setString(
            formatted(LocalizedString("game_splash_target", nullptr), getStageTarget(stage + 1)));
    }
}

// Clears what the previous stage left in the flags before building the board, and reports the
// stage as ready only after setupBoard. Pause is switched off here and not switched on again by
// this method, unlike the resumed path in startRun.
void GameScene::initStage(int stage) {
    gGameOverStageAdded = false;
    gIsStageInited = false;
    gIsGameOver = false;
    gInitedBoardSprite = false;
    gIsFinishStageShown = false;
    setPauseEnabled(false);
    gCurrentWidth = kBoardWidth;

    // Remembers the score on entering the stage. A paid continue puts this value back, so it has
    // to be written before the stage earns any points.
    engine::UserDefault::getInstance().setIntegerForKey("stageInitScore", gScore);
    if (g_pAnalytics != nullptr) {
        g_pAnalytics->logEvent("initStage", {{"level", std::to_string(stage)}});
    }
    setNumber(lblStage, stage + 1);
    setNumber(lblTarget, getStageTarget(stage));
    setBannerTexts(stage);

    setupBoard();
    gIsStageInited = true;
    engine::AnalyticsStubs::onMissionBegin(missionName(stage));
}

// Counts what is left, settles whether the stage is won, and starts the closing chain: the finish
// layer fades in, updateGameOver pops the gems, onClearResultEnd moves the bonus, and
// onFinalScoreAniFinished adds it and plays "Win" or "GameOver".
void GameScene::createGameOver() {
    gIsGameOver = true;
    setPauseEnabled(false);

    gLeftGems.clear();
    // Goes from the top row down and left to right within a row, which is also the order the gems
    // pop in. Cells holding anything but a gem colour do not count against the bonus.
    for (int y = kBoardHeight - 1; y >= 0; --y) {
        for (int x = 0; x < kBoardWidth; ++x) {
            const int i = x + kBoardWidth * y;
            if (gBoard[i] >= 0 && gBoard[i] < kNumGemColors) {
                gLeftGems.push_back(i);
            }
        }
    }
    const int left = static_cast<int>(gLeftGems.size());
    // No gem left gives 2000, 3 give 2000 - 180 = 1820, 9 give 380, and from 10 on the bonus is 0
    // rather than negative.
    const int bonus = std::max(0, 2000 - 20 * left * left);

    GameData* record = GameData::getInstance();
    // Set either way: a resumed run has not been through a stage set-up that clears it.
    gGameOverStageAdded = gScore + bonus >= getStageTarget(gCurrentStage);
    // The bonus already counts towards the target although addScore receives it only at the end of
    // the chain. With 700 points, 5 gems left and a target of 2000, the bonus of 1500 makes 2200
    // and the stage is won.
    if (!gGameOverStageAdded) {
        engine::AnalyticsStubs::onMissionFailed(missionName(gCurrentStage), "fail");
        engine::UserDefault& store = engine::UserDefault::getInstance();
        store.setBoolForKey("fail", true);
        // Flushed at once, so the mark does not depend on the player staying through the
        // animations and the continue offer.
        store.flush();
    } else {
        engine::AnalyticsStubs::onMissionCompleted(missionName(gCurrentStage));
        // The index is kept because the level test below concerns the stage just played. Finishing
        // stage 4 with a maximum of 4 stores 5; finishing stage 2 then leaves the maximum alone.
        const int finished = gCurrentStage;
        gCurrentStage += 1;
        if (finished >= record->getMaxLevel()) {
            record->setMaxLevel(gCurrentStage);
        }
    }

    // A visible layer means the chain has already begun; a second one would add the bonus again.
    if (!layerFinish || layerFinish->isVisible()) {
        return;
    }
    layerFinish->setVisible(true);
    layerFinish->setOpacity(0);
    layerFinish->runAction(engine::Sequence::create(
        engine::FadeIn::create(2.0f), engine::CallFunc::create([this] { updateGameOver(); })));
    setNumber(lbLeftCount, left);
    setNumber(lbBonusScore, bonus);
    // Kept for the later links of the chain, which choose the label's animation by it and add it
    // to the score.
    bonusScore = bonus;
    for (int i : gLeftGems) {
        if (engine::Sprite* gem = gBoardSprites[i].get()) {
            // One second of blinking fits inside the two-second fade, so it is over before
            // updateGameOver hides the gems.
            gem->runAction(engine::Blink::create(1.0f, 3));
        }
    }
    GameSound::playEffect("sounds/light.wav");
}

// Schedules all the pops in one go, each gem with its own delay, then moves on at the last step's
// time. Three gems vanish at 0, 0.1 and 0.2 seconds and onClearResultEnd is due at 0.2; with no
// gems it is due without delay.
void GameScene::updateGameOver() {
    int lastStep = 0;
    for (std::size_t k = 0; k < gLeftGems.size(); ++k) {
        const int step = std::min(static_cast<int>(k), kLeftGemSteps);
        lastStep = step;
        engine::Sprite* gem = gBoardSprites[gLeftGems[k]].get();
        if (static_cast<int>(k) == kLeftGemSteps) {
            // The rest pop together, with one sound for all of them.
            GameSound::playEffect("sounds/bubbleStick.wav");
        }
        // A gem without a picture still uses up its step, so the rhythm of the others does not
        // change.
        if (gem == nullptr) {
            continue;
        }
        if (step < kLeftGemSteps) {
            gem->runAction(engine::Sequence::create(
                engine::DelayTime::create(step * kLeftGemStep), engine::Hide::create(),
                engine::CallFunc::create([] { GameSound::playEffect("sounds/bubbleStick.wav"); })));
        } else {
            gem->runAction(engine::Sequence::create(engine::DelayTime::create(step * kLeftGemStep),
                                                    engine::Hide::create()));
        }
    }
    runAction(engine::Sequence::create(engine::DelayTime::create(lastStep * kLeftGemStep),
                                       engine::CallFunc::create([this] { onClearResultEnd(); })));
}

// Starts the bonus label's animation and, without waiting for it, lets go of the ended stage's
// pictures. The label's callback carries the chain on.
void GameScene::onClearResultEnd() {
    if (lbBonusScore != nullptr) {
        // Has to be read before the label moves, as onFinalScoreAniFinished returns it here for
        // the next stage.
        bonusLabelHome = lbBonusScore->getPosition();
        // The bonus flies onto the score, wherever the screen's height has put it.
        engine::Vec2 scoreCorner = lbBonusScore->getPosition();
        if (lblScore != nullptr && lblScore->getParent() != nullptr &&
            lbBonusScore->getParent() != nullptr) {
            // The two labels may have different parents. The score's position goes through world
            // coordinates into the space of the bonus label's parent, which is the space MoveTo
            // works in.
            scoreCorner = lbBonusScore->getParent()->convertToNodeSpace(
                lblScore->getParent()->convertToWorldSpace(lblScore->getPosition()));
        }
        auto finished = engine::CallFuncN::create(
            [this](engine::Node* label) { onFinalScoreAniFinished(label); });
        if (bonusScore > 0) {
            lbBonusScore->runAction(engine::Sequence::create(
                engine::Blink::create(kBonusBlinkSeconds, 5),
                engine::EaseBackOut::create(engine::MoveTo::create(kBonusFlySeconds, scoreCorner)),
                finished));
        } else {
            // Nothing to add: the "0" stays put for as long, instead of blinking and then
            // covering the score's digits.
            lbBonusScore->runAction(engine::Sequence::create(
                engine::DelayTime::create(kBonusBlinkSeconds + kBonusFlySeconds), finished));
        }
    } else {
        // Without a label there is nothing to wait for, but the bonus must still be added and the
        // result played.
        onFinalScoreAniFinished(nullptr);
    }
    // The popped gems are hidden already; taking them off the board layer keeps a long run
    // from piling up pictures nobody sees.
    for (int i : gLeftGems) {
        if (engine::Sprite* gem = gBoardSprites[i].get()) {
            gem->removeFromParent();
        }
    }
    // Cleared only after the loop above has used the indices to find the pictures.
    gLeftGems.clear();
    for (auto& sprite : gBoardSprites) {
        sprite.reset();
    }
}

// Last link of the closing chain, reached by the label's callback or directly with null. The
// outcome was fixed in createGameOver; here it is only carried out.
void GameScene::onFinalScoreAniFinished(engine::Node* label) {
    if (layerFinish) {
        layerFinish->setVisible(false);
    }
    if (label != nullptr) {
        label->setPosition(bonusLabelHome);
    }
    addScore(bonusScore);
    if (gGameOverStageAdded) {
        gIsStageInited = false;
        playTimeline("Win");
        GameSound::playEffect("sounds/Cartoon_Win.wav");
        // A won stage earns one prop, from the same count that pays for a continue.
        GameData::getInstance()->addPropCount(1);
        updateCoins();
        GameSound::playEffect("sounds/add_bowl.wav");
    } else {
        gIsAllGameOver = true;
        playTimeline("GameOver");
        GameSound::playEffect("sounds/disappointment.wav");
        // With the flag down, startRun goes through initStage even for a resumed run, so the lost
        // board does not come back.
        GameData::getInstance()->setIsGameSaved(false);
        // This request skips the time check that onBack makes. onShowScreenAd still notes the
        // time, so leaving soon afterwards does not ask for another one.
        runAction(engine::Sequence::create(engine::DelayTime::create(1.0f),
                                           engine::CallFunc::create([this] { onShowScreenAd(); })));
    }
    scheduleBoardUpdate();
}

// Links the timelines by name: the end of "Win" starts "NewStage", and the end of that sets up the
// stage. "GameOver" has no successor here; the run then waits for the continue offer's buttons.
void GameScene::completedAnimationSequenceNamed(const std::string& name) {
    if (name == "Win") {
        playTimeline("NewStage");
        GameSound::playEffect("sounds/info_swoop_in1.wav");
        if (GameData::getInstance()->getHighScore() > 3000) {
            MessageBridge::sendMessage("startRateInApp");
        }
        MessageBridge::sendMessage("loadScreenAd");
    } else if (name == "NewStage") {
        // createGameOver has already moved this on to the next stage.
        initStage(gCurrentStage);
        if (lblTarget != nullptr) {
            // The new target flashes six times in two seconds, dimming instead of vanishing,
            // so its box never stands empty.
            const float half = kTargetFlashSeconds / kTargetFlashes / 2;
            // Each half lasts 2 / 6 / 2, about 0.17 seconds. Every flash ends at 255, so the label
            // is left fully opaque.
            lblTarget->runAction(engine::Repeat::create(
                engine::Sequence::create(engine::FadeTo::create(half, kTargetFlashOpacity),
                                         engine::FadeTo::create(half, 255)),
                kTargetFlashes));
        }
    }
}

void GameScene::onShowScreenAd() {
    MessageBridge::sendMessage("showScreenAd");
    GameData::getInstance()->setLastShowAdTime(nowInSeconds());
    if (loadingAd) {
        loadingAd->setVisible(false);
    }
}

void GameScene::openNoCoinsDialog() {
    if (NoCoinsLayout* dialog = NoCoinsLayout::getLayer()) {
        addChild(dialog, kDialogZOrder);
    }
}

// Serves both buttons of the offer, told apart by tag; other tags do nothing.
void GameScene::onContinueGameButtonClicked(engine::Ref* sender, engine::ControlEvent) {
    const int tag = DialogButtons::pressedTag(sender);
    GameData* record = GameData::getInstance();
    engine::UserDefault& store = engine::UserDefault::getInstance();
    if (tag == kTagContinue) {
        // Checked before anything is changed, so a refused continue leaves the run and the offer
        // as they were.
        if (record->getPropCount() < kContinueCost) {
            openNoCoinsDialog();
            return;
        }
        // The points of the lost attempt are given up. Both this and the cleared flag must be in
        // place before the new scene starts, or startRun would wipe the run.
        record->setScore(store.getIntegerForKey("stageInitScore", 0));
        store.setBoolForKey("fail", false);
        record->addPropCount(-kContinueCost);
        engine::AnalyticsStubs::onItemPurchase("continue", 1, 5.0);
        engine::AnalyticsStubs::onItemUse("continue", 1);
        store.flush();
        engine::Director::getInstance().replaceScene(scene(true));
    } else if (tag == kTagGiveUp) {
        store.setBoolForKey("newHighScoreAwarded", false);
        record->setScore(0);
        record->setStage(0);
        record->setIsGameSaved(false);
        engine::Director::getInstance().replaceScene(MainScene::scene());
    }
}

void GameScene::onBack() {
    save();
    // Nothing the player does from here on would be saved: the scene only waits to go.
    isLeaving = true;
    setPauseEnabled(false);
    GameData* record = GameData::getInstance();
    const int now = nowInSeconds();
    // The pause must be exceeded, not just reached: with the last one at 1000, time 1180 still
    // goes straight to the menu and 1181 does not.
    if (AdHelper::isInterstitialReady() && now - record->getLastShowAdTime() > kScreenAdPause) {
        record->setLastShowAdTime(now);
        if (loadingAd) {
            loadingAd->setLocalZOrder(kLoadingAdZOrder);
            loadingAd->setVisible(true);
        }
        // The loading cover stands for half a second, onShowScreenAd takes it down, and the menu
        // follows 0.2 seconds later.
        runAction(engine::Sequence::create(engine::DelayTime::create(0.5f),
                                           engine::CallFunc::create([this] { onShowScreenAd(); }),
                                           engine::DelayTime::create(0.2f),
                                           engine::CallFunc::create([this] { showMainScene(); })));
        // Replacing the scene now would cut off the sequence just started, which opens the menu
        // itself.
        return;
    }
    showMainScene();
}

void GameScene::showMainScene() {
    engine::Director::getInstance().replaceScene(MainScene::scene());
}
