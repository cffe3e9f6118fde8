#include <gtest/gtest.h>

#include <string>

#include "LevelFinishTest.h"
#include "LsTouch.h"
#include "ShareCallback.h"
#include "engine/widgets/ScrollView.h"
#include "passmode/GameWinLayer.h"
#include "passmode/LevelDetailLayer.h"
#include "passmode/LevelLayer.h"

// A whole level as a player goes through it: from the map and the level's detail dialog, the
// moves, the win dialog and back to the map, with the records in the store.
namespace {

using passmode::GameScene;
using passmode::GameWinLayer;
using passmode::LevelLayer;
using LevelPlayThroughTest = LevelSceneFinishTest;

engine::Sprite* levelButton(int index) {
    auto* button = dynamic_cast<LsTouch*>(
        passmode::g_pLevelLayer->getScrollView()->getContainer()->getChildByTag(index));
    return button != nullptr ? button->getDisplay() : nullptr;
}

bool shows(const engine::Sprite* sprite, const char* frame) {
    return sprite != nullptr &&
           sprite->isFrameDisplayed(
               engine::SpriteFrameCache::getInstance().getSpriteFrameByName(frame));
}

TEST_F(LevelPlayThroughTest, ALevelWonFromTheMapToTheWinDialogAndBack) {
    // Two moves: a pair of 2s (120), then the four 1s (480) that meet the target on the last
    // move, 600 in all: three stars.
    LevelRow row;
    row.move = 2;
    row.onestar = 100;
    row.twostar = 300;
    row.threestar = 500;
    row.target = "1,4";
    writeTable({row, LevelRow()});
    writeMap(1,
             boardOf(quietBoard(
                 {{0, 0, '1'}, {1, 0, '1'}, {2, 0, '1'}, {3, 0, '1'}, {6, 0, '2'}, {7, 0, '2'}})));
    record()->setCoinsCount(10);
    driver.runScene(LevelLayer::scene());
    driver.stepFrames(1);
    ASSERT_FALSE(shows(levelButton(1), "level/level_1.png")) << "level 2 is not open yet";
    tapOn(levelButton(0));
    driver.stepSeconds(0.4);
    passmode::LevelDetailLayer* detail =
        dialogOver<passmode::LevelDetailLayer>(passmode::g_pLevelLayer);
    ASSERT_NE(detail, nullptr);
    tapOn(findNamed(detail, "play"));
    driver.stepFrames(1);
    GameScene* scene = level_();
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(harness::waitForLevelPlay(driver));

    tapCell(6, 0);
    ASSERT_TRUE(settle());
    EXPECT_EQ(record()->getLifeCount(), 5) << "the first move of the newest level takes a life";
    EXPECT_FALSE(scene->isFinished());
    tapCell(0, 0);
    ASSERT_TRUE(settle());
    EXPECT_EQ(scene->getScore(), 600);
    GameWinLayer* win = waitForDialog<GameWinLayer>();
    ASSERT_NE(win, nullptr);
    driver.stepSeconds(1.2);
    for (const char* star : {"star0", "star1", "star2"}) {
        EXPECT_TRUE(findNamed(win, star)->isVisible()) << star;
    }
    EXPECT_EQ(findNamedAs<engine::Label>(win, "score")->getString(), "Best score: 600");
    EXPECT_EQ(record()->getMaxLevel(), 2);
    EXPECT_EQ(record()->getLifeCount(), 6);
    EXPECT_EQ(record()->getLevelMaxScore(1), 600);

    // A share while the dialog is open pays once.
    ShareCallback::notifyAll(200, "weibo");
    ShareCallback::notifyAll(200, "weibo");
    EXPECT_EQ(record()->getCoinsCount(), 13);
    EXPECT_TRUE(record()->isLevelShared(1));

    tapOn(findNamed(win, "map"));
    driver.stepFrames(2);
    EXPECT_EQ(level_(), nullptr);
    ASSERT_NE(passmode::g_pLevelLayer, nullptr);
    EXPECT_TRUE(shows(levelButton(1), "level/level_1.png")) << "level 2 opened";
    EXPECT_EQ(record()->getCurrentLevel(), 1);
    EXPECT_EQ(record()->getCoinsCount(), 13);
}

}  // namespace
