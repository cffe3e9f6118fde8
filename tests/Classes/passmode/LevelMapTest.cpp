/*
 * Sets up a player record, opens the map from it and checks what the buttons, pages, glow,
 * counters and life countdown show and how they react to touch. The record is filled in before
 * openMap, and a later change to it is followed by a new openMap, a clock step or an update call
 * before the labels are read. Buttons are indexed from 0, so button n is level n + 1, and pages
 * hold twelve levels on a width of 320 points. Touches go through the driver, and the time comes
 * from a clock that the tests move themselves.
 */
#include "Classes/passmode/LevelMapTest.h"

#include "engine/labels/Label.h"
#include "passmode/AddHeartLayer.h"

namespace {

using passmode::LevelLayer;

TEST_F(LevelMapTest, WithOnlyLevelOneOpenTheOthersAreLockedAndDoNothing) {
    openMap();
    ASSERT_NE(map(), nullptr);
    EXPECT_TRUE(isOpen(0));
    EXPECT_TRUE(hasLight(0));
    for (int index = 1; index < LevelLayer::kLevelButtons; ++index) {
        ASSERT_TRUE(shows(button(index)->getDisplay(), "level/level_disable.png")) << index;
        ASSERT_FALSE(hasLight(index)) << index;
    }
    // Two kinds of locked button exist: this one stays silent apart from the click, while the one
    // past the last level shows a toast.
    tapButton(1);
    EXPECT_EQ(detail(), nullptr);
    EXPECT_TRUE(toasts().empty());
    EXPECT_EQ(clicksHeard(), 1) << "a locked level still clicks";
}

TEST_F(LevelMapTest, WithTwoHundredOpenTheLastButtonSaysTheLevelIsNotOpen) {
    record()->setMaxLevel(200);
    record()->setCurrentLevel(200);
    openMap();
    // Level 200 is on page (200 - 1) / 12 = 16, rounded down.
    EXPECT_EQ(map()->getCurrentPage(), 16);
    for (int index = 0; index < LevelLayer::kLastLevel; ++index) {
        ASSERT_TRUE(isOpen(index)) << index;
    }
    EXPECT_TRUE(hasLight(199));
    EXPECT_FALSE(hasLight(198));
    EXPECT_FALSE(isOpen(200));
    // Index 200 is the button after the last level. It stays closed even with the last level
    // reached.
    tapButton(200);
    EXPECT_EQ(detail(), nullptr);
    EXPECT_EQ(toasts(), std::vector<std::string>{"This level is still locked."});
}

TEST_F(LevelMapTest, TheNumberAndEarnedStarsShowOnAnOpenButton) {
    record()->setMaxLevel(3);
    // The table must be loaded before a row can be read from it, and here that happens before the
    // map exists.
    LevelLayer::initLevels();
    const passmode::LevelItem* row = record()->getLevelItem(2);
    // A score equal to the two-star limit already earns the second star.
    record()->setLevelMaxScore(2, row->twostar);
    openMap();
    int stars = 0;
    std::string number;
    for (engine::Node* child : button(1)->getDisplay()->getChildren()) {
        stars += shows(dynamic_cast<engine::Sprite*>(child), "level/icon_star.png") ? 1 : 0;
        if (auto* label = dynamic_cast<engine::Label*>(child)) {
            number = label->getString();
        }
    }
    EXPECT_EQ(number, "2");
    EXPECT_EQ(stars, 2);
}

TEST_F(LevelMapTest, TheHighestLevelWithNoLivesLeftOffersLivesButLowerLevelsOpen) {
    record()->setMaxLevel(5);
    record()->setLifeCount(0);
    openMap();
    tapButton(4);
    EXPECT_EQ(detail(), nullptr);
    passmode::AddHeartLayer* lives = nullptr;
    for (engine::Node* child : map()->getChildren()) {
        lives = lives != nullptr ? lives : dynamic_cast<passmode::AddHeartLayer*>(child);
    }
    ASSERT_NE(lives, nullptr);
    EXPECT_EQ(lives->getLocalZOrder(), LevelLayer::kDialogZOrder);
    // The refused tap must not store level 5 as the current level.
    EXPECT_EQ(record()->getCurrentLevel(), 1);
    // The dialog lies above the buttons and has to go before the next tap can reach one. Level 3
    // is below the highest level, so it opens with no lives left.
    lives->removeFromParent();
    tapButton(2);
    ASSERT_NE(detail(), nullptr);
    EXPECT_EQ(detail()->getLevel(), 3);
    EXPECT_EQ(record()->getCurrentLevel(), 3);
    ASSERT_FALSE(analytics.recordedEvents().empty());
    const engine::AnalyticsRecord& event = analytics.recordedEvents().back();
    EXPECT_EQ(event.name, "level_click_item");
    EXPECT_EQ(event.parameters, (std::map<std::string, std::string>{{"__ct__", "3"}}));
}

TEST_F(LevelMapTest, SwipesTurnPagesOnlyPastFiftyPointsAndStopAtTheEnds) {
    record()->setCurrentLevel(25);
    openMap();
    ASSERT_EQ(map()->getCurrentPage(), 2);
    EXPECT_FLOAT_EQ(pageOffset(), -640);
    struct Case {
        float dx;
        int page;
    };
    // The swipes build on each other, each starting from the page the last one left. 50 points
    // either way turn nothing and 51 turn one page; the last swipe on page 0 stays there.
    const Case cases[] = {{-50, 2}, {50, 2}, {-51, 3}, {51, 2}, {51, 1}, {51, 0}, {51, 0}};
    for (const Case& c : cases) {
        swipe(c.dx);
        EXPECT_EQ(map()->getCurrentPage(), c.page) << "swipe " << c.dx;
        EXPECT_FLOAT_EQ(pageOffset(), -320.0f * static_cast<float>(c.page)) << "swipe " << c.dx;
    }
    // A page dot is tagged with its page number, so the dot tagged 0 is the lit one after the
    // swipes back.
    auto* dots = map()->getChildByName("levels")->getChildByTag(LevelLayer::kPageDotsTag);
    ASSERT_NE(dots, nullptr);
    EXPECT_TRUE(shows(dynamic_cast<engine::Sprite*>(dots->getChildByTag(0)), "level/ball_sel.png"));
    EXPECT_TRUE(
        shows(dynamic_cast<engine::Sprite*>(dots->getChildByTag(2)), "level/ball_unsel.png"));

    record()->setCurrentLevel(200);
    openMap();
    swipe(-120);
    EXPECT_EQ(map()->getCurrentPage(), 16);
    EXPECT_FLOAT_EQ(pageOffset(), -320.0f * 16);
}

TEST_F(LevelMapTest, TheStoredLevelChoosesTheFirstPage) {
    struct Case {
        int level;
        int page;
    };
    // The page is (level - 1) / 12: level 12 is still on page 0 and 13 starts page 1. Level 0 is
    // held at the first page and 900 at the last.
    for (const Case& c : {Case{25, 2}, Case{0, 0}, Case{12, 0}, Case{13, 1}, Case{900, 16}}) {
        record()->setCurrentLevel(c.level);
        openMap();
        EXPECT_EQ(map()->getCurrentPage(), c.page) << "level " << c.level;
        EXPECT_FLOAT_EQ(pageOffset(), -320.0f * static_cast<float>(c.page)) << c.level;
        auto* dots = map()->getChildByName("levels")->getChildByTag(LevelLayer::kPageDotsTag);
        EXPECT_TRUE(
            shows(dynamic_cast<engine::Sprite*>(dots->getChildByTag(c.page)), "level/ball_sel.png"))
            << "level " << c.level;
    }
}

TEST_F(LevelMapTest, ADragThatWandersBackIsATapAndTheGlowFollowsTheFinger) {
    record()->setMaxLevel(2);
    openMap();
    engine::Vec2 at = pointOf(1);
    engine::Node* container = map()->getScrollView()->getContainer();
    driver.press(at);
    driver.stepFrames(1);
    ASSERT_NE(container->getChildByTag(LevelLayer::kSelectionTag), nullptr);
    EXPECT_EQ(container->getChildByTag(LevelLayer::kSelectionTag)->getPosition(),
              button(1)->getPosition());
    // The finger strays well past the tap range and returns. What decides is where it is released:
    // 12 points off on both axes, about 17 in a straight line, is still a tap, so the axes are
    // judged separately.
    driver.move(at + engine::Vec2(40, 30));
    driver.stepFrames(1);
    driver.move(at + engine::Vec2(12, -12));
    driver.stepFrames(1);
    driver.release(at + engine::Vec2(12, -12));
    // The wait gives the page time to slide back and the glow time to go before both are checked.
    driver.stepSeconds(0.3);
    EXPECT_EQ(container->getChildByTag(LevelLayer::kSelectionTag), nullptr);
    ASSERT_NE(detail(), nullptr);
    EXPECT_EQ(detail()->getLevel(), 2);
    EXPECT_FLOAT_EQ(pageOffset(), 0) << "the page went back after following the finger";

    detail()->removeFromParent();
    driver.press(at);
    driver.move(at + engine::Vec2(13, 0));
    driver.release(at + engine::Vec2(13, 0));
    driver.stepFrames(1);
    EXPECT_EQ(detail(), nullptr) << "13 points is a drag";
}

TEST_F(LevelMapTest, TheCountdownShowsTheTimeToTheNextLife) {
    openMap();
    // The label is looked up on each call, since openMap replaces the map and a kept pointer would
    // belong to the old one.
    auto text = [](const char* name) {
        return findNamedAs<engine::Label>(map(), name)->getString();
    };
    EXPECT_EQ(text("lifeTime"), "00:00");
    EXPECT_EQ(text("lives"), "6");

    record()->setLifeCount(5);
    // A life takes 25 minutes, 1500 seconds. Ten of them have passed, so 1490 remain, shown as
    // 24:50.
    record()->setLifeShortageTime(now() - 10);
    openMap();
    EXPECT_EQ(text("lifeTime"), "24:50");
    EXPECT_EQ(text("lives"), "5");
    // The clock and the frame time are separate: moving the clock changes the time left, and
    // stepping a second lets the map refresh its label.
    clock += 1;
    driver.stepSeconds(1);
    EXPECT_EQ(text("lifeTime"), "24:49");

    // 10 + 1 + 1489 = 1500 seconds since the shortage began, just enough for the sixth life; with
    // lives full the countdown reads zero.
    clock += 1489;
    driver.stepSeconds(1);
    EXPECT_EQ(text("lifeTime"), "00:00") << "the sixth life came";
    EXPECT_EQ(text("lives"), "6");
}

TEST_F(LevelMapTest, AClockSetBackRestartsTheCountdownFromAFullPeriod) {
    record()->setLifeCount(3);
    // A start time in the future would make the wait longer than one period. The map moves the
    // start to now, so the full 25:00 shows and no life is given or taken.
    record()->setLifeShortageTime(now() + 4000);
    openMap();
    auto lifeTime = [] { return findNamedAs<engine::Label>(map(), "lifeTime")->getString(); };
    EXPECT_EQ(lifeTime(), "25:00");
    EXPECT_EQ(record()->getLifeShortageTime(), now());
    clock += 1;
    driver.stepSeconds(1);
    EXPECT_EQ(lifeTime(), "24:59");
    EXPECT_EQ(record()->getLifeCount(), 3);
}

TEST_F(LevelMapTest, TheCountersShowCoinsLivesAndEveryStarEarned) {
    record()->setCoinsCount(37);
    record()->setMaxLevel(5);
    LevelLayer::initLevels();
    record()->setLevelMaxScore(1, record()->getLevelItem(1)->threestar);
    record()->setLevelMaxScore(2, record()->getLevelItem(2)->onestar);
    record()->setLevelMaxScore(200, record()->getLevelItem(200)->twostar);
    openMap();
    // Three stars for level 1, one for level 2 and two for level 200 make 6. Level 200 counts
    // although the record has only reached level 5.
    EXPECT_EQ(map()->getTotalStars(), 6);
    EXPECT_EQ(findNamedAs<engine::Label>(map(), "stars")->getString(), "6");
    EXPECT_EQ(findNamedAs<engine::Label>(map(), "coins")->getString(), "37");
    record()->addCoinsCount(5);
    map()->updateCoins();
    EXPECT_EQ(findNamedAs<engine::Label>(map(), "coins")->getString(), "42");
}

}  // namespace
