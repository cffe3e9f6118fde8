// The classic stage flow: a stage that ends cleared or lost, the stage-end chain with its
// leftover bonus, the banner of the next stage, the continue offer and giving up.
#include "Classes/classic/ClassicTest.h"
#include "GetJarsFreeLayer.h"
#include "MainScene.h"
#include "PauseLayer.h"
#include "engine/sprites/Sprite.h"
#include "engine/widgets/ControlButton.h"

namespace {

// The tests resume a stored run instead of playing up to the state they need. Stages count from
// zero in storeRun, gCurrentStage and GameData but from one on screen, so a run stored at stage 3
// shows "4".
class ClassicStageFlowTest : public ClassicTest {
protected:
    // Two 0s at the left of the bottom row and 28 gems that never match once they are gone.
    static std::string losingBoard() { return boardOf({"4012340123", "2340123401", "0023401234"}); }

    // Plays the pair of 0s and waits for the stage to end.
    void playLastMove() {
        // The tap must hit the one pair on losingBoard. Columns 0 and 1 then drop by one, no two
        // neighbours match, and the stage ends with 30 - 2 = 28 gems.
        tapCell(0, 0);
        // A failed ASSERT returns from this helper only, so the calling test still runs on after
        // it.
        ASSERT_TRUE(stepUntil([] { return gIsGameOver; }));
    }

    bool continueOfferShown() {
        // Full opacity is part of the condition because the offer fades in: being visible is not
        // enough for a test that wants to tap its buttons.
        engine::Node* offer = findNamed(classic(), "layerContinue");
        return offer != nullptr && offer->isVisible() && offer->getOpacity() == 255;
    }

    void waitForContinueOffer() {
        ASSERT_TRUE(stepUntil([this] { return continueOfferShown(); }));
    }

    std::vector<std::string> messagesSent() const {
        std::vector<std::string> names;
        for (const std::string& message : java.messages) {
            // Takes the first quoted value that directly follows a colon. In {"a":"loadScreenAd"}
            // the search lands on the colon, +2 skips it and the quote, and the name runs up to
            // the next quote. A message therefore has to hold its name as the first such value.
            std::size_t start = message.find(":\"") + 2;
            names.push_back(message.substr(start, message.find('"', start) - start));
        }
        return names;
    }
};

TEST_F(ClassicStageFlowTest, ClearingStageOneAddsTheLeftoverBonusAndSetsUpStageTwo) {
    // Popping the pair pays 20, so 880 becomes 900, still short of the target of 1000. Only the
    // bonus for the two gems left over, 1920, clears the stage.
    storeRun(boardOf({"0012......"}), 880, 0, 500);
    GameScene* layer = startClassic(true);
    // The banner's labels already name the following stage while stage 1 is being played.
    EXPECT_EQ(text(findNamedAs<engine::Label>(layer, "lblNewStageLevel")), "Stage 2");
    EXPECT_EQ(text(findNamedAs<engine::Label>(layer, "lblNewStageTarget")), "Target 3000");

    tapCell(0, 0);
    EXPECT_EQ(gScore, 900);
    ASSERT_TRUE(stepUntil([] { return gIsGameOver; }));
    // The stage number moves on as soon as the stage ends, before the bonus has been added to
    // gScore. Code that reads gCurrentStage during the stage-end chain therefore sees the next
    // stage.
    EXPECT_EQ(gCurrentStage, 1) << "cleared: 900 + 1920 reaches 1000";
    EXPECT_TRUE(gGameOverStageAdded);
    EXPECT_EQ(GameData::getInstance()->getMaxLevel(), 1);
    EXPECT_FALSE(storedBool("fail"));
    EXPECT_EQ(text(layer->getLeftCountLabel()), "2");
    EXPECT_EQ(text(layer->getBonusScoreLabel()), "1920");
    EXPECT_TRUE(findNamed(layer, "layerFinish")->isVisible());
    EXPECT_EQ(text(findNamedAs<engine::Label>(layer, "lbLeftCaption")), "Gems left");
    EXPECT_EQ(text(findNamedAs<engine::Label>(layer, "lbBonusCaption")), "Bonus");
    EXPECT_EQ(effectCount("sounds/light.wav"), 1);
    EXPECT_FALSE(findNamedAs<engine::ControlButton>(layer, "pauseButton")->isEnabled());
    // The back key is a second way to the pause dialog, so the disabled pause button alone does
    // not prove that the dialog stays away.
    driver.pressBack();
    for (engine::Node* child : layer->getChildren()) {
        EXPECT_EQ(dynamic_cast<PauseLayer*>(child), nullptr) << "no pause once the stage is over";
    }

    // The bonus flies to the score and is added; then "Win" and the next stage's banner.
    std::vector<std::string> bannerTexts;
    // The lambda runs once per frame, so it can sample the banner while the chain plays. The
    // empty() check keeps the texts of the first NewStage frame, which shows that they are right
    // from the start and not corrected later.
    const std::vector<std::string> timelines = timelinesUntil([&] {
        if (runningTimeline() == "NewStage" && bannerTexts.empty()) {
            bannerTexts = {text(findNamedAs<engine::Label>(layer, "lblNewStageLevel")),
                           text(findNamedAs<engine::Label>(layer, "lblNewStageTarget"))};
        }
        // Both flags are needed: gIsGameOver is still set while the chain runs, and its clearing
        // together with gIsStageInited marks the new stage as ready.
        return gIsStageInited && !gIsGameOver;
    });
    EXPECT_EQ(timelines, (std::vector<std::string>{"Win", "NewStage"}));
    EXPECT_EQ(bannerTexts, (std::vector<std::string>{"Stage 2", "Target 3000"}));
    // 900 from play plus the bonus of 1920.
    EXPECT_EQ(gScore, 2820);
    EXPECT_EQ(text(layer->getScoreLabel()), "2820");
    EXPECT_EQ(GameData::getInstance()->getPropCount(), 11) << "one coin for the cleared stage";
    EXPECT_EQ(effectCount("sounds/Cartoon_Win.wav"), 1);
    EXPECT_EQ(effectCount("sounds/add_bowl.wav"), 1);
    EXPECT_EQ(effectCount("sounds/info_swoop_in1.wav"), 1);
    EXPECT_EQ(messagesSent(), std::vector<std::string>{"loadScreenAd"});

    // Stage 2 is set up and fills from the top.
    EXPECT_FALSE(findNamed(layer, "layerFinish")->isVisible());
    EXPECT_EQ(text(layer->getStageLabel()), "2");
    EXPECT_EQ(text(layer->getTargetLabel()), "3000");
    EXPECT_GT(layer->getTargetLabel()->getNumberOfRunningActions(), 0u) << "the target blinks";
    // This is the score a continue goes back to if stage 2 is lost, so it has to include the
    // bonus.
    EXPECT_EQ(engine::UserDefault::getInstance().getIntegerForKey("stageInitScore"), 2820);
    // The stage counts as set up before its gems exist. The columns are empty here, and the
    // filling step raises gInitedBoardSprite later.
    EXPECT_FALSE(gInitedBoardSprite);
    EXPECT_EQ(gCurrentWidth, kBoardWidth);
    for (int x = 0; x < kBoardWidth; ++x) {
        EXPECT_EQ(gNumGemsInColumn[x], 0);
    }
    EXPECT_EQ(gGameLayer->getChildrenCount(), 0u) << "the popped leftovers are gone";
    ASSERT_TRUE(stepUntil([] { return gInitedBoardSprite; }));
    // The saved stage and score are read once the filling is over, when they must match the new
    // stage.
    EXPECT_EQ(GameData::getInstance()->getStage(), 1);
    EXPECT_EQ(GameData::getInstance()->getScore(), 2820);
}

// Whether a node shows: it and every parent visible, and not faded out.
bool shows(const engine::Node* node) {
    // A node's own flag says nothing about a hidden parent, so the walk goes up to the root, where
    // getParent gives null.
    for (const engine::Node* n = node; n != nullptr; n = n->getParent()) {
        if (!n->isVisible()) {
            return false;
        }
    }
    return node->getDisplayedOpacity() > 0;
}

TEST_F(ClassicStageFlowTest, TheNextStagesTargetFlashesWithoutItsBoxStandingEmpty) {
    storeRun(boardOf({"0012......"}), 880, 0, 500);
    GameScene* layer = startClassic(true);
    tapCell(0, 0);
    ASSERT_TRUE(stepUntil([] { return gIsGameOver; }));
    ASSERT_TRUE(stepUntil([] { return gIsStageInited && !gIsGameOver; }, 1200));
    engine::Label* target = layer->getTargetLabel();
    // Starts at full strength, so the check after the loop passes only if some frame really was
    // dimmer than half.
    std::uint8_t dimmest = 255;
    // Looks at every one of the 150 frames, because a label that vanished for a single frame would
    // be missed by a check at the end. The flash has to dim the text without reaching zero, and be
    // over by the last frame.
    for (int frame = 0; frame < 150; ++frame) {
        ASSERT_TRUE(shows(target)) << "frame " << frame;
        EXPECT_EQ(text(target), "3000");
        dimmest = std::min(dimmest, target->getDisplayedOpacity());
        driver.stepFrames(1);
    }
    EXPECT_LT(dimmest, 128) << "the new target draws the eye";
    EXPECT_EQ(target->getDisplayedOpacity(), 255) << "and ends at full strength";
}

TEST_F(ClassicStageFlowTest, AZeroBonusShowsZeroSteadilyAndNothingFlies) {
    // 100 + 20 = 120 stays below the target of 1000, and 28 leftovers earn no bonus, so the stage
    // is lost with a bonus of exactly 0.
    storeRun(losingBoard(), 100, 0, 60);
    GameScene* layer = startClassic(true);
    playLastMove();
    engine::Label* bonus = layer->getBonusScoreLabel();
    ASSERT_EQ(text(bonus), "0");
    // Taken before the chain moves on, so a label that flies off to the score shows up as a
    // changed position.
    const engine::Vec2 home = bonus->getPosition();
    int frames = 0;
    while (findNamed(layer, "layerFinish")->isVisible() && frames < 600) {
        // Frames in which the panel is fading are skipped, since the label may fade with it. The
        // cap of 600 keeps a panel that stays up from hanging the test.
        if (findNamed(layer, "layerFinish")->getOpacity() == 255) {
            ASSERT_TRUE(shows(bonus)) << "frame " << frames;
            ASSERT_EQ(bonus->getPosition(), home) << "frame " << frames;
        }
        driver.stepFrames(1);
        ++frames;
    }
    EXPECT_LT(frames, 600) << "the panel goes when the chain ends";
    EXPECT_EQ(gScore, 120) << "nothing was added";
}

TEST_F(ClassicStageFlowTest, TheLeftoverGemsPopOneAfterAnotherAfterThePanelFadesIn) {
    // 28 leftovers: the ninth and later pop together, with one sound for all of them.
    storeRun(boardOf({"4012340123", "2340123401", "0023401234"}), 20000, 0);
    startClassic(true);
    playLastMove();
    ASSERT_EQ(gLeftGems.size(), 28u);
    // An index is x + kBoardWidth * y. Columns 0 and 1 lost a gem and are two high, so the first
    // gem found in the top row, y = 2, is at x = 2.
    EXPECT_EQ(gLeftGems.front(), 2 + kBoardWidth * 2) << "scanned from the top row down";
    // Holding references keeps the sprites alive when the game drops them from the board, so their
    // visibility can still be read.
    std::vector<engine::RefPtr<engine::Sprite>> left;
    for (int i : gLeftGems) {
        left.emplace_back(gBoardSprites[i]);
    }
    auto hidden = [&] {
        int count = 0;
        for (const auto& gem : left) {
            count += gem->isVisible() ? 0 : 1;
        }
        return count;
    };
    // Nothing may pop during the first 1.9 seconds. The wait after it finds the frame of the first
    // pop, and the later counts are timed from there.
    driver.stepSeconds(1.9);
    EXPECT_EQ(hidden(), 0);
    const int popsBefore = effectCount("sounds/bubbleStick.wav");
    ASSERT_TRUE(stepUntil([&] { return hidden() > 0; }, 30));
    driver.stepSeconds(0.45);
    // Five gems in 0.45 seconds fit one pop about every 0.1 seconds: at 0, 0.1, 0.2, 0.3 and 0.4.
    EXPECT_EQ(hidden(), 5);
    driver.stepSeconds(0.4);
    EXPECT_EQ(hidden(), 28);
    // Eight single pops make eight sounds, and the remaining 28 - 8 = 20 gems share the ninth.
    EXPECT_EQ(effectCount("sounds/bubbleStick.wav") - popsBefore, 9);
}

TEST_F(ClassicStageFlowTest, ALostStageStoresTheLossAtOnceAndOffersAContinue) {
    storeRun(losingBoard(), 100, 0, 60);
    GameScene* layer = startClassic(true);
    playLastMove();
    EXPECT_EQ(gScore, 120);
    EXPECT_EQ(gCurrentStage, 0);
    EXPECT_TRUE(storedBool("fail")) << "the loss is stored the moment the stage ends";
    // Being set is not enough: the flag must have been written out, so that quitting before the
    // offer appears cannot undo the loss.
    EXPECT_FALSE(engine::UserDefault::getInstance().hasUnflushedWrites());
    EXPECT_EQ(text(layer->getLeftCountLabel()), "28");
    EXPECT_EQ(text(layer->getBonusScoreLabel()), "0");

    // Taps on the board do nothing now, not even with the brush ready.
    tapOn(findNamed(layer, "propButton"));
    // Gives the brush chooser time to open before a colour is tapped.
    driver.stepSeconds(0.5);
    tapOn(findNamed(layer, "brushColour3"));
    const auto before = gBoard;
    tapCell(2, 0);
    EXPECT_EQ(gBoard, before);
    // The brush was armed, yet the tap on a gem costs no coins.
    EXPECT_EQ(GameData::getInstance()->getPropCount(), 10);
    // Closes the chooser again before the rest of the chain is watched.
    tapOn(findNamed(layer, "brushCancel"));

    const std::vector<std::string> timelines =
        timelinesUntil([this] { return continueOfferShown(); });
    EXPECT_EQ(timelines, std::vector<std::string>{"GameOver"});
    EXPECT_TRUE(gIsAllGameOver);
    EXPECT_FALSE(GameData::getInstance()->isGameSaved());
    EXPECT_EQ(effectCount("sounds/disappointment.wav"), 1);
    driver.stepSeconds(1);
    EXPECT_EQ(messagesSent(), std::vector<std::string>{"showScreenAd"});
    // The wall clock is the test's own and stands still, so the stored time can be compared
    // exactly.
    EXPECT_EQ(GameData::getInstance()->getLastShowAdTime(), static_cast<int>(clock));
}

TEST_F(ClassicStageFlowTest, ContinuingForFiveCoinsReplaysTheLostStageFromItsStartingScore) {
    GameData::getInstance()->setPropCount(7);
    // The last move raises the score to 320, while the stage began at 250. The two values differ
    // so that the test can tell which one a continue restores.
    storeRun(losingBoard(), 300, 3, 250);
    GameScene* lost = startClassic(true);
    playLastMove();
    waitForContinueOffer();

    tapOn(findNamed(lost, "continueButton"));
    driver.stepFrames(1);
    GameScene* again = classic();
    ASSERT_NE(again, nullptr);
    // The continue runs a new scene. From here on the old pointer is only compared, as its layer
    // may be gone.
    EXPECT_NE(again, lost);
    // 7 - 5 = 2 coins.
    EXPECT_EQ(GameData::getInstance()->getPropCount(), 2);
    EXPECT_EQ(text(again->getCoinCountLabel()), "/2");
    EXPECT_FALSE(storedBool("fail"));
    EXPECT_EQ(gCurrentStage, 3);
    EXPECT_EQ(gScore, 250);
    EXPECT_EQ(text(again->getStageLabel()), "4");
    EXPECT_EQ(text(again->getScoreLabel()), "250");
    EXPECT_FALSE(gInitedBoardSprite) << "the stage starts afresh, filling from the top";
    EXPECT_TRUE(gIsStageInited);
    EXPECT_FALSE(gIsAllGameOver);
}

TEST_F(ClassicStageFlowTest, WithoutFiveCoinsContinueOpensTheFreeCoinsDialogInstead) {
    // One coin short of the price, the closest case that must be refused.
    GameData::getInstance()->setPropCount(4);
    storeRun(losingBoard(), 300, 3, 250);
    GameScene* lost = startClassic(true);
    playLastMove();
    waitForContinueOffer();

    tapOn(findNamed(lost, "continueButton"));
    driver.stepFrames(1);
    // The lost scene stays in place, with coins and loss flag untouched, so the offer still stands
    // behind the dialog.
    ASSERT_EQ(classic(), lost);
    GetJarsFreeLayer* freeCoins = nullptr;
    for (engine::Node* child : lost->getChildren()) {
        freeCoins = freeCoins != nullptr ? freeCoins : dynamic_cast<GetJarsFreeLayer*>(child);
    }
    ASSERT_NE(freeCoins, nullptr);
    EXPECT_EQ(freeCoins->getLocalZOrder(), 200);
    EXPECT_EQ(GameData::getInstance()->getPropCount(), 4);
    EXPECT_TRUE(storedBool("fail"));
    EXPECT_EQ(clicksHeard(), 1);
}

TEST_F(ClassicStageFlowTest, GivingUpGoesToTheMenuAndTheNextRunCanEarnTheBestScoreCoinsAgain) {
    // With the reward already marked as given, beating 610 with 620 raises the best score but pays
    // no coins.
    engine::UserDefault::getInstance().setBoolForKey("newHighScoreAwarded", true);
    GameData::getInstance()->setHighScore(610);
    storeRun(losingBoard(), 600, 2, 500);
    GameScene* lost = startClassic(true);
    playLastMove();
    EXPECT_EQ(GameData::getInstance()->getHighScore(), 620);
    EXPECT_EQ(GameData::getInstance()->getPropCount(), 10) << "this run had its reward";
    waitForContinueOffer();

    tapOn(findNamed(lost, "giveUpButton"));
    driver.stepFrames(1);
    ASSERT_NE(dynamic_cast<MainScene*>(runningScene()->getChildren().front()), nullptr);
    EXPECT_FALSE(storedBool("newHighScoreAwarded"));
    EXPECT_FALSE(GameData::getInstance()->isGameSaved());
    EXPECT_EQ(GameData::getInstance()->getScore(), 0);
    EXPECT_EQ(GameData::getInstance()->getStage(), 0);

    // The menu's classic entry starts a new run at stage 1; a board of one colour lets the
    // first tap beat the best score.
    randoms.assign(200, 0);
    engine::Node* help = findNamed(runningScene(), "layerHelp");
    if (help != nullptr && help->isVisible()) {
        tapOn(findNamed(runningScene(), "helpOk"));
    }
    tapOn(findNamed(runningScene(), "classic"));
    driver.stepFrames(1);
    GameScene* next = classic();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(gCurrentStage, 0);
    EXPECT_EQ(gScore, 0);
    // The tap has to wait until the board is filled.
    ASSERT_TRUE(stepUntil([] { return gInitedBoardSprite; }));
    tapCell(0, 0);
    // One tap takes the whole board: 5 * 100 * 100 for 100 gems, the same rule that gives 5 * 2 *
    // 2 = 20 for a pair.
    EXPECT_EQ(gScore, 50000);
    // The reward is five coins on top of 10, paid because giving up cleared the flag.
    EXPECT_EQ(GameData::getInstance()->getPropCount(), 15);
    EXPECT_EQ(runningTimeline(), "NewHighScore");
}

TEST_F(ClassicStageFlowTest, ALossFoundAtStartDiscardsTheSavedRun) {
    // The board still has pairs to play, so it is the stored flag and not the board that makes
    // this run a lost one.
    storeRun(boardOf({"0011223344"}), 700, 4);
    engine::UserDefault::getInstance().setBoolForKey("fail", true);
    GameScene* layer = startClassic(true);
    EXPECT_FALSE(storedBool("fail"));
    EXPECT_EQ(gCurrentStage, 0);
    EXPECT_EQ(gScore, 0);
    EXPECT_EQ(text(layer->getStageLabel()), "1");
    EXPECT_FALSE(gInitedBoardSprite);
    EXPECT_FALSE(GameData::getInstance()->isGameSaved());
}

TEST_F(ClassicStageFlowTest, ASavedRunWithoutABoardStartsItsStageAfresh) {
    // storeRun leaves stageInitScore at 0 here, so the 4200 expected at the end must have been
    // written by the start of the stage.
    storeRun("", 4200, 2);
    GameScene* layer = startClassic(true);
    EXPECT_EQ(gCurrentStage, 2);
    EXPECT_EQ(gScore, 4200);
    EXPECT_EQ(text(layer->getStageLabel()), "3");
    EXPECT_EQ(text(layer->getTargetLabel()), "6000");
    EXPECT_EQ(text(layer->getScoreLabel()), "4200");
    EXPECT_FALSE(gInitedBoardSprite);
    EXPECT_EQ(engine::UserDefault::getInstance().getIntegerForKey("stageInitScore"), 4200);
}

TEST_F(ClassicStageFlowTest, TheBannerAfterStageNineNamesStageTenAndItsTarget) {
    // Stage index 8 is stage nine. The pair and the bonus bring 19900 to 19900 + 20 + 1920 =
    // 21840.
    storeRun(boardOf({"0012......"}), 19900, 8);
    GameScene* layer = startClassic(true);
    tapCell(0, 0);
    ASSERT_TRUE(stepUntil([] { return gIsGameOver; }));
    std::vector<std::string> bannerTexts;
    timelinesUntil([&] {
        if (runningTimeline() == "NewStage") {
            // Overwritten on each banner frame, so the texts compared are those of the last one.
            bannerTexts = {text(findNamedAs<engine::Label>(layer, "lblNewStageLevel")),
                           text(findNamedAs<engine::Label>(layer, "lblNewStageTarget"))};
        }
        return gIsStageInited && !gIsGameOver;
    });
    EXPECT_EQ(bannerTexts, (std::vector<std::string>{"Stage 10", "Target 24000"}));
    EXPECT_EQ(gCurrentStage, 9);
    EXPECT_EQ(text(layer->getTargetLabel()), "24000");
    // The best score is above 3000, so the player is asked for a rating.
    EXPECT_EQ(messagesSent(), (std::vector<std::string>{"startRateInApp", "loadScreenAd"}));
}

}  // namespace
