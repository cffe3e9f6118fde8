/*
 * Checks the values the game keeps between runs: the defaults read from an empty store, the limits
 * of the coin balance, and the key under which each value is stored. GameData reads and writes
 * through engine::UserDefault, so a test can plant a raw value and read it with a getter, or set a
 * value and look up its key. Reopening the store in between proves that a value was really stored.
 */
#include "GameData.h"

#include <climits>

#include "RecordFixture.h"
#include "engine/store/UserDefault.h"

namespace {

using GameDataTest = RecordFixture;

TEST_F(GameDataTest, FreshInstallReadsTheDefaults) {
    GameData* data = GameData::getInstance();
    EXPECT_EQ(data->getPropCount(), 10);
    EXPECT_EQ(data->getMaxLevel(), 0);
    EXPECT_EQ(data->getCollectCandyCount(), 0);
    EXPECT_FALSE(data->isGameSaved());
    EXPECT_EQ(data->getScore(), 0);
    EXPECT_EQ(data->getHighScore(), 0);
    EXPECT_EQ(data->getStage(), 0);
    EXPECT_EQ(data->getBoard(), "");
    EXPECT_TRUE(data->isSingleTap());
    EXPECT_EQ(data->getLastShowAdTime(), 0);
    EXPECT_TRUE(data->isMusicOn());
    EXPECT_TRUE(data->isSoundOn());
}

TEST_F(GameDataTest, AddersStartFromTheDefault) {
    GameData* data = GameData::getInstance();
    // Nothing has been stored yet, so the adder must start from the default of 10 and not from 0,
    // giving 15.
    data->addPropCount(5);
    EXPECT_EQ(data->getPropCount(), 15);
    data->addCollectCandyCount(3);
    data->addCollectCandyCount(4);
    EXPECT_EQ(data->getCollectCandyCount(), 7);
}

TEST_F(GameDataTest, TheCoinBalanceNeitherWrapsNorGoesBelowZero) {
    GameData* data = GameData::getInstance();
    struct Case {
        const char* name;
        int start;
        int change;
        int balance;
    };
    const Case cases[] = {
        {"spending more than there is", 15, -20, 0},
        {"spending it all", 3, -3, 0},
        {"a reward past the largest int", INT_MAX - 2, 5, INT_MAX},
        {"the largest reward at the top", INT_MAX, INT_MAX, INT_MAX},
        {"the largest debit at the bottom", 0, INT_MIN, 0},
        {"an ordinary reward", 7, 5, 12},
    };
    for (const Case& c : cases) {
        // Each row sets its own starting balance, so no case depends on the one before. INT_MAX -
        // 2 plus 5 must stop at INT_MAX; a plain int addition would overflow, which is undefined
        // behaviour.
        data->setPropCount(c.start);
        data->addPropCount(c.change);
        EXPECT_EQ(data->getPropCount(), c.balance) << c.name;
    }
    data->setPropCount(-5);
    EXPECT_EQ(data->getPropCount(), 0);
    // A debt left in the store by an older build reads as an empty purse.
    engine::UserDefault::getInstance().setIntegerForKey("prop", -8);
    EXPECT_EQ(data->getPropCount(), 0);
    // The addition starts from the balance as read, 0, and not from the stored -8. The result is
    // therefore 4 and not -4.
    data->addPropCount(4);
    EXPECT_EQ(data->getPropCount(), 4);
}

// Every value is written under its own key and read back after a restart of the store.
TEST_F(GameDataTest, EveryValueSurvivesAReopenUnderItsKey) {
    GameData* data = GameData::getInstance();
    data->setPropCount(42);
    data->setMaxLevel(7);
    data->setCollectCandyCount(3);
    data->setIsGameSaved(true);
    data->setScore(1234);
    data->setHighScore(5678);
    data->setStage(4);
    data->setBoard("3,0,-1,");
    data->setSingleTap(false);
    data->setLastShowAdTime(1700000123);
    data->setMusicOn(false);
    data->setSoundOn(false);
    reopenStore();

    engine::UserDefault& store = engine::UserDefault::getInstance();
    // These key names are what existing saves use. Renaming one makes the stored value
    // unreachable, and players fall back to the default.
    EXPECT_EQ(store.getIntegerForKey("prop"), 42);
    EXPECT_EQ(store.getIntegerForKey("classic_ml"), 7);
    EXPECT_EQ(store.getIntegerForKey("candy"), 3);
    EXPECT_TRUE(store.getBoolForKey("saved"));
    EXPECT_EQ(store.getIntegerForKey("score"), 1234);
    EXPECT_EQ(store.getIntegerForKey("highscore"), 5678);
    EXPECT_EQ(store.getIntegerForKey("stage"), 4);
    EXPECT_EQ(store.getStringForKey("board"), "3,0,-1,");
    // The fallback is true here, so a key that was never written would fail the check. With a
    // fallback of false it would pass unnoticed.
    EXPECT_FALSE(store.getBoolForKey("singleTap", true));
    EXPECT_EQ(store.getIntegerForKey("adt"), 1700000123);
    EXPECT_FALSE(store.getBoolForKey("music", true));
    EXPECT_FALSE(store.getBoolForKey("sound", true));

    EXPECT_EQ(data->getPropCount(), 42);
    EXPECT_EQ(data->getBoard(), "3,0,-1,");
    EXPECT_FALSE(data->isSingleTap());
    EXPECT_FALSE(data->isMusicOn());
}

}  // namespace
