/*
 * Pins down the level mode's saved record: its defaults, storage keys, value limits and the
 * regeneration of lives over time. Tests write through the `PassGameData` singleton and read back
 * either from it or straight from `UserDefault`, which also fixes the key names. The time tests
 * move the fixture's `clock` by hand. Lives and their timestamp are coupled: a write that takes
 * the count below a full stock of 6 stamps the current time, and `updateLifeCount` later turns
 * each 1500 seconds since then into a life.
 */
#include "passmode/PassGameData.h"

#include <climits>
#include <ostream>

#include "../RecordFixture.h"
#include "GameData.h"

namespace {

using passmode::PassGameData;

class PassGameDataTest : public RecordFixture {
protected:
    PassGameData* data = PassGameData::getInstance();
    // The clock in the record's int seconds. The 32-bit wrap test moves the clock out of int
    // range, so it spells out its expected stamps instead of calling this.
    int now() const { return static_cast<int>(clock); }
};

TEST_F(PassGameDataTest, FreshInstallReadsTheDefaults) {
    EXPECT_EQ(data->getLifeCount(), 6);
    EXPECT_EQ(data->getLifeShortageTime(), 0);
    EXPECT_EQ(data->getCurrentLevel(), 1);
    EXPECT_EQ(data->getMaxLevel(), 1);
    EXPECT_EQ(data->getLevelMaxScore(17), 0);
    EXPECT_FALSE(data->isLevelShared(17));
    for (int type = 1; type <= 4; ++type) {
        EXPECT_EQ(data->getPowerUpCount(type), 3) << "power-up " << type;
    }
    EXPECT_FALSE(data->isPropIntroed(2));
    EXPECT_EQ(data->getGuideLevel(), 0);
    EXPECT_EQ(data->getPopFruitCount(), 0);
    EXPECT_TRUE(data->isNotify());
    EXPECT_EQ(data->getCoinsCount(), 10);
    EXPECT_EQ(data->getInt("anything"), 0);
}

TEST_F(PassGameDataTest, NumberedValuesUseTheirFormattedKeys) {
    data->setLevelMaxScore(12, 3400);
    data->setIsLevelShared(12, true);
    data->addPowerUpCount(2, 5);
    data->setPropIntroed(3, true);
    data->setInt("popular", 9);
    reopenStore();
    engine::UserDefault& store = engine::UserDefault::getInstance();
    EXPECT_EQ(store.getIntegerForKey("score12"), 3400);
    EXPECT_TRUE(store.getBoolForKey("lvs_12"));
    // The 5 added go on top of the default 3, so 8 is stored.
    EXPECT_EQ(store.getIntegerForKey("pu_2"), 8);
    // Power-up 1 was not written, so the fallback -1 comes back: the default of 3 is supplied on
    // reading and does not get saved.
    EXPECT_EQ(store.getIntegerForKey("pu_1", -1), -1);
    EXPECT_TRUE(store.getBoolForKey("prop_intro_3"));
    EXPECT_EQ(store.getIntegerForKey("popular"), 9);
    EXPECT_EQ(data->getLevelMaxScore(11), 0);
    EXPECT_EQ(data->getPowerUpCount(2), 8);
}

// Players' saved progress lives under these keys: a renamed key would lose it on update.
TEST_F(PassGameDataTest, PlainValuesSurviveAReopenUnderTheirKeys) {
    data->setLifeCount(2);
    data->setLifeShortageTime(123456);
    data->setCurrentLevel(12);
    data->setMaxLevel(30);
    data->setGuideLevel(4);
    data->setPopFruitCount(7);
    data->setNotify(false);
    reopenStore();
    engine::UserDefault& store = engine::UserDefault::getInstance();
    // The fallback differs from the value written in each of these reads, so an absent or renamed
    // key cannot pass for a stored one. For the same reason `notify`, saved as false, is read with
    // true.
    EXPECT_EQ(store.getIntegerForKey("life", -1), 2);
    EXPECT_EQ(store.getIntegerForKey("lst", -1), 123456);
    EXPECT_EQ(store.getIntegerForKey("level", -1), 12);
    EXPECT_EQ(store.getIntegerForKey("ml", -1), 30);
    EXPECT_EQ(store.getIntegerForKey("gl", -1), 4);
    EXPECT_EQ(store.getIntegerForKey("popfruit", -1), 7);
    EXPECT_FALSE(store.getBoolForKey("notify", true));
    EXPECT_EQ(data->getLifeCount(), 2);
    EXPECT_EQ(data->getCurrentLevel(), 12);
    EXPECT_EQ(data->getMaxLevel(), 30);
    EXPECT_FALSE(data->isNotify());
}

TEST_F(PassGameDataTest, CoinsAndAudioAreTheClassicRecordsOwn) {
    data->addCoinsCount(-4);
    // 10 coins at the start minus 4: both records work on one balance, in both directions.
    EXPECT_EQ(GameData::getInstance()->getPropCount(), 6);
    GameData::getInstance()->setPropCount(30);
    EXPECT_EQ(data->getCoinsCount(), 30);
    data->setMusicOn(false);
    data->setSoundOn(false);
    EXPECT_FALSE(GameData::getInstance()->isMusicOn());
    EXPECT_FALSE(GameData::getInstance()->isSoundOn());
    EXPECT_FALSE(data->isMusicOn());
}

TEST_F(PassGameDataTest, TheLevelModesCoinOperationsKeepTheBalanceInRange) {
    data->setCoinsCount(2);
    // 2 - 3 would be -1, and the balance stops at 0 instead.
    data->addCoinsCount(-3);
    EXPECT_EQ(data->getCoinsCount(), 0);
    data->setCoinsCount(INT_MAX - 1);
    // A plain int addition would overflow here, so the sum has to saturate at `INT_MAX`.
    data->addCoinsCount(3);
    EXPECT_EQ(data->getCoinsCount(), INT_MAX);
    data->setCoinsCount(-1);
    EXPECT_EQ(data->getCoinsCount(), 0);
}

TEST_F(PassGameDataTest, LifeCountIsClampedOnEveryWrite) {
    data->setLifeCount(9);
    EXPECT_EQ(data->getLifeCount(), 6);
    // The 9 was cut to 6 before this, so 6 - 10 is what gets clamped to 0.
    data->addLifeCount(-10);
    EXPECT_EQ(data->getLifeCount(), 0);
    data->setLifeCount(-3);
    EXPECT_EQ(data->getLifeCount(), 0);
    data->addLifeCount(2147483647);
    EXPECT_EQ(data->getLifeCount(), 6);
}

TEST_F(PassGameDataTest, PeriodStartsWhenTheFirstLifeLeavesAFullStock) {
    data->addLifeCount(-1);
    EXPECT_EQ(data->getLifeCount(), 5);
    EXPECT_EQ(data->getLifeShortageTime(), now());
    int started = now();
    clock += 200;
    // Going from 5 to 4 happens inside a running period, so the stamp stays 200 seconds old.
    // Restamping here would cost the player the time already waited.
    data->addLifeCount(-1);
    EXPECT_EQ(data->getLifeCount(), 4);
    EXPECT_EQ(data->getLifeShortageTime(), started);
    data->setLifeCount(6);
    clock += 50;
    // The refill to 6 ended the old period, so this drop starts a new one, even though it takes
    // four lives at once.
    data->setLifeCount(2);
    EXPECT_EQ(data->getLifeShortageTime(), now());
}

TEST_F(PassGameDataTest, SettingFullLivesKeepsTheTimestamp) {
    data->setLifeShortageTime(1234);
    // The stock is already full at this point: neither writing 6 nor an addition clamped to 6 may
    // touch the stamp.
    data->setLifeCount(6);
    data->addLifeCount(3);
    EXPECT_EQ(data->getLifeShortageTime(), 1234);
}

struct RegenerationCase {
    const char* name;
    int lives;
    int elapsed;
    int expectedLives;
    int expectedStartAgo;  // "lst" after the update, in seconds before now
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const RegenerationCase& c, std::ostream* out) {
    *out << c.name;
}

class LifeRegeneration : public PassGameDataTest,
                         public ::testing::WithParamInterface<RegenerationCase> {};

TEST_P(LifeRegeneration, EarnsWholePeriodsAndCarriesThePartOne) {
    const RegenerationCase& c = GetParam();
    // The order matters: leaving the full stock stamps the current time, which would overwrite a
    // timestamp set earlier. With 4 lives and 3100 seconds elapsed, two whole periods give 6
    // lives, and the remaining 100 seconds move the stamp to 100 seconds before now.
    data->setLifeCount(c.lives);
    data->setLifeShortageTime(now() - c.elapsed);
    data->updateLifeCount();
    EXPECT_EQ(data->getLifeCount(), c.expectedLives);
    EXPECT_EQ(data->getLifeShortageTime(), now() - c.expectedStartAgo);
}

// One second decides between 1499 and 1500. In the capped case 100000 seconds hold 66 periods, of
// which five lives are usable, yet the stamp still advances by all 66 and ends up 1000 seconds
// before now.
INSTANTIATE_TEST_SUITE_P(
    Cases, LifeRegeneration,
    ::testing::Values(RegenerationCase{"FourLivesAfter3100Seconds", 4, 3100, 6, 100},
                      RegenerationCase{"FiveLivesJustShort", 5, 1499, 5, 1499},
                      RegenerationCase{"FiveLivesOnTheSecond", 5, 1500, 6, 0},
                      RegenerationCase{"NoLivesAfterOnePeriodAndABit", 0, 1600, 1, 100},
                      RegenerationCase{"CappedAtSix", 1, 100000, 6, 100000 % 1500},
                      RegenerationCase{"NothingElapsed", 3, 0, 3, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PassGameDataTest, FullLivesAreLeftAlone) {
    // The record still has its default 6 lives, so even a very old stamp is neither used nor
    // moved.
    data->setLifeShortageTime(now() - 99999);
    data->updateLifeCount();
    EXPECT_EQ(data->getLifeCount(), 6);
    EXPECT_EQ(data->getLifeShortageTime(), now() - 99999);
}

TEST_F(PassGameDataTest, ClockTurnedBackRestartsThePeriodWithoutTakingLives) {
    data->setLifeCount(3);
    // The stamp lies 4000 seconds ahead, so the elapsed time is negative. Lives stay at 3 and the
    // period restarts from now.
    data->setLifeShortageTime(now() + 4000);
    data->updateLifeCount();
    EXPECT_EQ(data->getLifeCount(), 3);
    EXPECT_EQ(data->getLifeShortageTime(), now());
}

// The stored timestamp is 32 bits; past 2038 it wraps and the difference must still be right.
TEST_F(PassGameDataTest, TimestampWrapsAt32Bits) {
    clock = 4294967296.0 + 1000.0;  // 2^32 + 1000 truncates to 1000
    data->setLifeCount(5);
    EXPECT_EQ(data->getLifeShortageTime(), 1000);
    clock = 2147483647.0;  // just before the wrap into negative 32-bit values
    // The count is already 5, and only leaving a full stock writes a stamp, so it must pass
    // through 6 first.
    data->setLifeCount(6);
    data->setLifeCount(5);
    clock += 1600;
    data->updateLifeCount();
    EXPECT_EQ(data->getLifeCount(), 6);
    // The clock is now 2147485247, which wraps to -2147482049. The 1600 seconds elapsed pay for
    // one life and leave 100, so the stamp ends 100 below the wrapped time.
    EXPECT_EQ(data->getLifeShortageTime(),
              static_cast<int>(2147483647LL + 1600 - 4294967296LL) - 100);
}

// The delay is (6 - lives) * 1500 seconds: 3 lives give 4500, and a full stock gives 0.
TEST_F(PassGameDataTest, FullLivesDelayIsOnePeriodPerMissingLife) {
    EXPECT_EQ(data->getFullLivesDelay(), 0);
    data->setLifeCount(5);
    EXPECT_EQ(data->getFullLivesDelay(), 1500);
    data->setLifeCount(3);
    EXPECT_EQ(data->getFullLivesDelay(), 4500);
    data->setLifeCount(0);
    EXPECT_EQ(data->getFullLivesDelay(), 9000);
}

}  // namespace
