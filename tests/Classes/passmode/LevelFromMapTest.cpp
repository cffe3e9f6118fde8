/*
 * Plays the way from the map into a level with the real screens, shipped table and maps, up to the
 * first move and its effect on score, moves, targets, lives and coins. The record carries the
 * lives and coins from one screen to the next, so the tests set or read it before the map opens
 * and compare it after the move. Waits stand between the steps because scene changes, the intro
 * and falling pieces take frames to finish.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>

#include "Classes/passmode/LevelMapTest.h"
#include "TextFormat.h"
#include "engine/labels/Label.h"
#include "engine/widgets/ProgressTimer.h"
#include "harness/LevelRun.h"
#include "passmode/AddHeartLayer.h"
#include "passmode/GameScene.h"
#include "passmode/GuideLayer.h"
#include "passmode/LevelDetailLayer.h"
#include "passmode/LevelItem.h"

namespace {

using passmode::GameScene;

// A player's way into a level over the shipped table and maps: the map, the level's button,
// the detail dialog's play, the intro banner, the tutorial's first move until the board is still.
class LevelFromMapTest : public LevelMapTest {
protected:
    void SetUp() override {
        // The base set-up comes first, since setHooks below has to have the last word for the
        // seeded random source to stay in use.
        LevelMapTest::SetUp();
        // The map's own hooks, and a seeded fill so the board and its largest group repeat.
        engine::platform::Hooks hooks;
        // The hooks are handed over as a whole new set, so the language and the clock are given
        // again along with the random source.
        hooks.deviceLanguage = [] { return std::string("en"); };
        hooks.wallClock = [this] { return clock; };
        // The generator's result type may be wider than 32 bits, though its values are not, hence
        // the cast.
        hooks.strongRandom = [this] { return static_cast<std::uint32_t>(candies()); };
        engine::platform::setHooks(hooks);
    }

    // A fixture is built anew for each test, so both tests start from the same point of the
    // sequence, whichever runs first.
    std::mt19937 candies{5};
};

TEST_F(LevelFromMapTest, TheDetailDialogsPlayLeadsToTheLevelAndItsFirstMoveSettles) {
    const int lives = record()->getLifeCount();
    ASSERT_NE(openMap(), nullptr);
    tapButton(0);
    passmode::LevelDetailLayer* dialog = detail();
    ASSERT_NE(dialog, nullptr);
    tapOn(findNamed(dialog, "play"));
    // Gives the switch of scenes its frames; the running scene is asked for only afterwards.
    driver.stepFrames(2);
    GameScene* level = harness::runningLevel();
    ASSERT_NE(level, nullptr) << "the level scene replaced the map";
    const passmode::LevelItem* row = record()->getLevelItem(1);
    ASSERT_EQ(level->getLevelItem(), row);
    ASSERT_TRUE(harness::waitForLevelPlay(driver));
    EXPECT_EQ(level->getMovesLeft(), row->move);

    // The first move is the one the tutorial's hand points at.
    ASSERT_NE(level->getGuideLayer(), nullptr);
    ASSERT_TRUE(level->getGuideLayer()->getCurrentStep());
    const passmode::GuideStep& step = *level->getGuideLayer()->getCurrentStep();
    // A cell code is y * 9 + x, so % 9 gives back the column and / 9 the row.
    const int cell = passmode::cellCode(step.handX, step.handY);
    passmode::CellList group;
    const passmode::LevelBoard& board = level->getBoard();
    // The group is gathered before the tap, which removes its pieces; its size then predicts the
    // score.
    board.findConnectedGems_(cell % 9, cell / 9, group, board.pieceAt(cell % 9, cell / 9).type);
    const int n = static_cast<int>(group.size());
    harness::tapLevelCell(driver, cell % 9, cell / 9);
    ASSERT_TRUE(harness::waitForStillBoard(driver));
    EXPECT_EQ(level->getMovesEnded(), 1);
    EXPECT_EQ(n, 2) << "the guided pair";

    // A pair gives 2 * 2 * 30 = 120.
    EXPECT_EQ(level->getScore(), n * n * 30);
    EXPECT_EQ(level->getScoreLabel()->getString(), std::to_string(n * n * 30));
    EXPECT_EQ(level->getMovesLabel()->getString(), std::to_string(row->move - 1));
    // The bar is full at 1.2 times the three-star score and is held at 100 beyond that.
    EXPECT_FLOAT_EQ(level->getProgressBar()->getPercentage(),
                    std::min(100.0f, n * n * 30 * 100.0f / (row->threestar * 1.2f)));
    const passmode::TargetList& targets = level->getBoard().getTargets();
    // Only the first four targets are compared with a slot on the screen. The slot's tag is the
    // target's index, and its label, tagged 0, reads collected/required.
    for (std::size_t k = 0; k < targets.size() && k < 4; ++k) {
        engine::Node* slot = level->getTargetsLayer()->getChildByTag(static_cast<int>(k));
        auto* label = dynamic_cast<engine::Label*>(slot->getChildByTag(0));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), formatted("%d", targets[k]->collected) + "/" +
                                          formatted("%d", targets[k]->required));
    }
    EXPECT_EQ(record()->getLifeCount(), lives - 1) << "level 1 is the highest opened level";
}

TEST_F(LevelFromMapTest, ALifeBoughtAtTheZeroLivesTapIsTheOneTheLevelsFirstMoveSpends) {
    record()->setMaxLevel(5);
    record()->setLifeCount(0);
    record()->setCoinsCount(7);
    ASSERT_NE(openMap(), nullptr);
    // Button 4 belongs to level 5, the highest opened one, which is the kind of level whose first
    // move costs a life.
    tapButton(4);
    passmode::AddHeartLayer* lives = dialogOnTheMap<passmode::AddHeartLayer>();
    ASSERT_NE(lives, nullptr) << "no life: the add-lives dialog instead of the level";
    tapOn(findNamed(lives, "oneLife"));
    driver.stepFrames(1);
    EXPECT_EQ(record()->getLifeCount(), 1);
    // The life cost 5 of the 7 coins.
    EXPECT_EQ(record()->getCoinsCount(), 2);
    tapOn(findNamed(lives, "close"));
    driver.stepFrames(1);

    // Buying a life does not enter the level by itself; the button has to be tapped again once the
    // dialog is closed.
    tapButton(4);
    ASSERT_NE(detail(), nullptr);
    tapOn(findNamed(detail(), "play"));
    driver.stepFrames(2);
    GameScene* level = harness::runningLevel();
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(harness::waitForLevelPlay(driver));
    EXPECT_EQ(findNamedAs<engine::Label>(level, "lbCoins")->getString(), "2")
        << "the level shows the balance the purchase left";
    // This level is played without a guided cell, so the test taps the largest group on the board.
    // A negative cell means that none was found.
    const int cell = harness::largestLevelGroupCell();
    ASSERT_GE(cell, 0);
    harness::tapLevelCell(driver, cell % 9, cell / 9);
    EXPECT_EQ(record()->getLifeCount(), 0) << "the bought life pays for the newest level";
}

}  // namespace
