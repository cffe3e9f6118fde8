#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "LevelSceneTest.h"
#include "PauseLayer.h"
#include "engine/director/Director.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "passmode/GameBackLayer.h"
#include "passmode/GameFailLayer.h"
#include "passmode/GameWinLayer.h"
#include "passmode/LevelLayer.h"

// How a level ends: the last move decides it, the records, the banner and the dialogs after it.
namespace {

using passmode::GameBackLayer;
using passmode::GameFailLayer;
using passmode::GameScene;
using passmode::GameWinLayer;
using Parameters = std::map<std::string, std::string>;

// The banner's trip: 0.5 s wait, 0.5 s in, 1.5 s held, 0.5 s out.
constexpr double kBannerSeconds = 3.0;

class LevelSceneFinishTest : public LevelSceneTest {
protected:
    // A one-move level whose four candies of type 1 (bottom left) meet its target in one tap
    // worth 480 points, three stars.
    static LevelRow oneMoveRow(const char* target = "1,4") {
        LevelRow row;
        row.move = 1;
        row.onestar = 100;
        row.twostar = 200;
        row.threestar = 300;
        row.target = target;
        return row;
    }
    static LevelMapDrawing fourOnes() {
        return boardOf(quietBoard({{0, 0, '1'}, {1, 0, '1'}, {2, 0, '1'}, {3, 0, '1'}}));
    }

    // The parameters of the last event of that name; none when it was not sent.
    Parameters eventParameters(const std::string& name) const {
        Parameters found;
        for (const engine::AnalyticsRecord& event : analytics.recordedEvents()) {
            if (event.kind == engine::AnalyticsRecord::Kind::Event && event.name == name) {
                found = event.parameters;
                found["<sent>"] = "yes";
            }
        }
        return found;
    }

    int sent(const std::string& name) const {
        int count = 0;
        for (const std::string& event : eventNames()) {
            count += event == name ? 1 : 0;
        }
        return count;
    }

    static engine::Sprite* bannerShowing(GameScene* scene, const char* frame) {
        for (engine::Node* child : scene->getBannerLayer()->getChildren()) {
            auto* banner = dynamic_cast<engine::Sprite*>(child);
            if (banner != nullptr &&
                banner->isFrameDisplayed(
                    engine::SpriteFrameCache::getInstance().getSpriteFrameByName(frame))) {
                return banner;
            }
        }
        return nullptr;
    }
};

TEST_F(LevelSceneFinishTest, TheLastMoveMeetingTheTargetsWinsAndWritesTheRecord) {
    struct Case {
        const char* what;
        int maxLevel;
        int lives;
        int oldBest;
        int maxLevelAfter;
        int livesAfter;
        int bestAfter;
    };
    const std::vector<Case> cases = {
        {"the newest level: its life comes back and the next level opens", 1, 6, 0, 2, 6, 480},
        {"an older level: lives and the highest level stay", 3, 4, 0, 3, 4, 480},
        {"a better old score stays", 3, 4, 900, 3, 4, 900},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        record()->setMaxLevel(c.maxLevel);
        record()->setLifeCount(c.lives);
        record()->setLevelMaxScore(1, c.oldBest);
        analytics.clearRecordedEvents();
        GameScene* scene = playLevel(oneMoveRow(), fourOnes());
        ASSERT_NE(scene, nullptr);
        tapCell(0, 0);
        ASSERT_TRUE(settle());
        EXPECT_EQ(scene->getMovesLeft(), 0);
        EXPECT_TRUE(scene->isFinished());
        EXPECT_EQ(record()->getMaxLevel(), c.maxLevelAfter);
        EXPECT_EQ(record()->getLifeCount(), c.livesAfter);
        EXPECT_EQ(record()->getLevelMaxScore(1), c.bestAfter);
        EXPECT_EQ(eventParameters("game_finish_score_1"), (Parameters{{"<sent>", "yes"},
                                                                      {"__ct__", "480"},
                                                                      {"succ", "true"},
                                                                      {"step", "1"},
                                                                      {"prop", "0"},
                                                                      {"star", "3"}}));
        EXPECT_EQ(sent("game_finish_fail"), 0);
        EXPECT_EQ(audio().getBackgroundMusicFile(), "sounds/Cartoon_Win.wav");
        EXPECT_FALSE(audio().isBackgroundMusicLooping());

        // The banner drops in, holds above the middle, leaves, and the win dialog follows.
        const engine::Size window = engine::Director::getInstance().getWinSize();
        engine::Sprite* banner = bannerShowing(scene, "images/bg_stage_pass.png");
        ASSERT_NE(banner, nullptr);
        EXPECT_GT(banner->getPositionY(), window.height);
        driver.stepSeconds(1.2);
        EXPECT_FLOAT_EQ(banner->getPositionY(), window.height / 2 + 80);
        EXPECT_FLOAT_EQ(banner->getPositionX(), window.width / 2);
        EXPECT_EQ(banner->getChildren().size(), 1U) << "the words on it";
        EXPECT_EQ(dialogOver<GameWinLayer>(scene), nullptr);
        driver.stepSeconds(kBannerSeconds - 1.2 + 0.1);
        EXPECT_EQ(bannerShowing(scene, "images/bg_stage_pass.png"), nullptr);
        GameWinLayer* win = dialogOver<GameWinLayer>(scene);
        ASSERT_NE(win, nullptr);
        EXPECT_EQ(win->getLocalZOrder(), GameScene::kDialogZOrder);
        EXPECT_EQ(dialogOver<GameFailLayer>(scene), nullptr);
    }
}

TEST_F(LevelSceneFinishTest, MovesRunningOutOfferMovesFromLevelFiveAndFailAtOnceBefore) {
    for (int level : {4, 5}) {
        SCOPED_TRACE(level);
        record()->setMaxLevel(level);
        record()->setLifeCount(6);
        analytics.clearRecordedEvents();
        GameScene* scene = playLevel(oneMoveRow("1,5"), fourOnes(), level);
        ASSERT_NE(scene, nullptr);
        tapCell(0, 0);
        ASSERT_TRUE(settle());
        EXPECT_TRUE(scene->isFinished());
        EXPECT_EQ(record()->getLifeCount(), 5) << "a lost level keeps the life it took";
        EXPECT_EQ(record()->getMaxLevel(), level);
        EXPECT_EQ(record()->getLevelMaxScore(level), 0) << "a loss stores no score";
        EXPECT_EQ(eventParameters(formatted("game_finish_score_%d", level))["succ"], "false");
        EXPECT_EQ(eventParameters("game_finish_fail"),
                  (Parameters{{"<sent>", "yes"}, {"level", formatted("%d", level)}}));
        auto* offer = dialogOver<GameBackLayer>(scene);
        engine::Sprite* banner = bannerShowing(scene, "images/bg_stage_fail.png");
        if (level == 4) {
            EXPECT_EQ(offer, nullptr);
            ASSERT_NE(banner, nullptr);
            EXPECT_EQ(audio().getBackgroundMusicFile(), "sounds/disappointment.wav");
            driver.stepSeconds(1.2);
            const engine::Size window = engine::Director::getInstance().getWinSize();
            EXPECT_FLOAT_EQ(banner->getPositionY(), window.height / 2 + 20);
            driver.stepSeconds(kBannerSeconds - 1.2 + 0.1);
            ASSERT_NE(dialogOver<GameFailLayer>(scene), nullptr);
            EXPECT_EQ(dialogOver<GameFailLayer>(scene)->getLocalZOrder(), GameScene::kDialogZOrder);
        } else {
            ASSERT_NE(offer, nullptr);
            EXPECT_EQ(banner, nullptr) << "the offer comes first";
            EXPECT_EQ(audio().getBackgroundMusicFile(), "sounds/bg2.mp3");
            driver.stepSeconds(kBannerSeconds + 0.1);
            EXPECT_EQ(dialogOver<GameFailLayer>(scene), nullptr) << "nothing ends it meanwhile";
        }
    }
}

TEST_F(LevelSceneFinishTest, TheDeclinedOfferEndsInTheFailDialogAndItsMapButtonLeaves) {
    record()->setMaxLevel(5);
    GameScene* scene = playLevel(oneMoveRow("1,5"), fourOnes(), 5);
    ASSERT_NE(scene, nullptr);
    tapCell(0, 0);
    ASSERT_TRUE(settle());
    GameBackLayer* offer = dialogOver<GameBackLayer>(scene);
    ASSERT_NE(offer, nullptr);
    tapOn(findNamed(offer, "giveUp"));
    EXPECT_EQ(dialogOver<GameBackLayer>(scene), nullptr);
    EXPECT_EQ(eventParameters("add_five_step")["type"], "cancel");
    EXPECT_NE(bannerShowing(scene, "images/bg_stage_fail.png"), nullptr);
    driver.stepSeconds(kBannerSeconds + 0.5);
    GameFailLayer* fail = dialogOver<GameFailLayer>(scene);
    ASSERT_NE(fail, nullptr);
    EXPECT_EQ(sent("game_finish_score_5"), 1) << "the level was judged once";
    tapOn(findNamed(fail, "map"));
    driver.stepFrames(2);
    EXPECT_EQ(level_(), nullptr);
    EXPECT_NE(dialogOver<passmode::LevelLayer>(runningScene()), nullptr);
    EXPECT_EQ(record()->getMaxLevel(), 5);
    EXPECT_EQ(record()->getCoinsCount(), 10) << "nothing charged";
}

}  // namespace
