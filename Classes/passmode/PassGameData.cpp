/*
 * Reads and writes the level mode's progress, stocks and settings in the key-value store, and
 * passes coins and audio switches on to GameData. Lives depend on two stored values, the count and
 * a timestamp from which the next life is earned. Spending from a full stock sets the timestamp,
 * and updateLifeCount turns the time passed into lives and moves it forward. Nothing runs on a
 * timer here, so the count stays as stored until updateLifeCount is called.
 */
#include "passmode/PassGameData.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "GameData.h"
#include "engine/platform/Platform.h"
#include "engine/store/UserDefault.h"

namespace passmode {

namespace {

engine::UserDefault& store() {
    return engine::UserDefault::getInstance();
}

// The stored timestamp is 32 bits wide: seconds since the epoch, truncated.
std::int32_t now32() {
    auto seconds = static_cast<std::int64_t>(engine::platform::wallClock());
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(seconds));
}

// Differences of 32-bit timestamps wrap instead of overflowing.
std::int32_t minus32(std::int32_t a, std::int32_t b) {
    // Unsigned subtraction wraps by definition, where signed overflow would be undefined. Just
    // after the clock wraps, INT_MIN minus INT_MAX still gives 1 second.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

// Builds a key such as "score12" in place. The text lives inside the object, so a temporary serves
// within the call it is passed to, but its pointer must not be kept any longer.
struct NumberedKey {
    char text[32];
    NumberedKey(const char* format, int number) {
        std::snprintf(text, sizeof text, format, number);
    }
};

}  // namespace

PassGameData* PassGameData::getInstance() {
    // Allocated once and never deleted, so the record and its level table stay usable while other
    // static objects are destroyed at exit.
    static PassGameData* instance = new PassGameData();
    return instance;
}

int PassGameData::getLifeCount() {
    // A store without this key counts as full lives, so a new player starts with 6.
    return store().getIntegerForKey("life", kMaxLives);
}

void PassGameData::setLifeCount(int count) {
    storeLifeCount(count);
}

void PassGameData::addLifeCount(int count) {
    // Widened so that a huge count cannot overflow before the clamp.
    long long sum = static_cast<long long>(getLifeCount()) + count;
    // A negative count takes lives away; the sum stops at 0 and at the maximum.
    storeLifeCount(static_cast<int>(std::clamp<long long>(sum, 0, kMaxLives)));
}

void PassGameData::storeLifeCount(int count) {
    int clamped = std::clamp(count, 0, kMaxLives);
    // The period starts when the first life leaves a full stock, not on later spending.
    if (clamped < kMaxLives && getLifeCount() == kMaxLives) {
        setLifeShortageTime(now32());
    }
    store().setIntegerForKey("life", clamped);
}

void PassGameData::updateLifeCount() {
    // With full lives there is nothing to earn, and the old timestamp no longer matters, since the
    // next spending sets a new one.
    if (getLifeCount() > kMaxLives - 1) {
        return;
    }
    std::int32_t now = now32();
    std::int32_t elapsed = minus32(now, getLifeShortageTime());
    if (elapsed < 0) {
        // The clock went back past the timestamp: taking lives for it would punish the
        // player, so the period starts again from now.
        setLifeShortageTime(now);
        return;
    }
    // After 3700 seconds this adds 3700 / 1500 = 2 lives. The stock was not full, so storing the
    // sum does not touch the timestamp.
    addLifeCount(elapsed / kLifePeriodSeconds);
    // The remainder is kept by dating the period back: of 3700 seconds 700 are left over, so the
    // timestamp becomes now - 700 and the next life is due in 800 seconds.
    setLifeShortageTime(minus32(now, elapsed % kLifePeriodSeconds));
}

int PassGameData::getFullLivesDelay() {
    // With 4 lives this gives 2 * 1500 = 3000 seconds; time already passed in the current period
    // is not deducted.
    return (kMaxLives - std::clamp(getLifeCount(), 0, kMaxLives)) * kLifePeriodSeconds;
}

int PassGameData::getLifeElapsedSeconds() {
    return minus32(now32(), getLifeShortageTime());
}

int PassGameData::getLifeShortageTime() {
    return store().getIntegerForKey("lst", 0);
}
void PassGameData::setLifeShortageTime(int seconds) {
    store().setIntegerForKey("lst", seconds);
}

int PassGameData::getCurrentLevel() {
    // Level numbering starts at 1 for a new record, both here and for the highest level below.
    return store().getIntegerForKey("level", 1);
}
void PassGameData::setCurrentLevel(int level) {
    store().setIntegerForKey("level", level);
}

int PassGameData::getMaxLevel() {
    return store().getIntegerForKey("ml", 1);
}
void PassGameData::setMaxLevel(int level) {
    store().setIntegerForKey("ml", level);
}

int PassGameData::getLevelMaxScore(int level) {
    return store().getIntegerForKey(NumberedKey("score%d", level).text, 0);
}
void PassGameData::setLevelMaxScore(int level, int score) {
    store().setIntegerForKey(NumberedKey("score%d", level).text, score);
}

bool PassGameData::isLevelShared(int level) {
    return store().getBoolForKey(NumberedKey("lvs_%d", level).text, false);
}
void PassGameData::setIsLevelShared(int level, bool shared) {
    store().setBoolForKey(NumberedKey("lvs_%d", level).text, shared);
}

int PassGameData::getPowerUpCount(int type) {
    // A type that was never stored counts as 3 pieces, so the first addition of 2 stores 5.
    return store().getIntegerForKey(NumberedKey("pu_%d", type).text, 3);
}
void PassGameData::setPowerUpCount(int type, int count) {
    store().setIntegerForKey(NumberedKey("pu_%d", type).text, count);
}
void PassGameData::addPowerUpCount(int type, int count) {
    setPowerUpCount(type, getPowerUpCount(type) + count);
}

bool PassGameData::isPropIntroed(int number) {
    return store().getBoolForKey(NumberedKey("prop_intro_%d", number).text, false);
}
void PassGameData::setPropIntroed(int number, bool introed) {
    store().setBoolForKey(NumberedKey("prop_intro_%d", number).text, introed);
}

int PassGameData::getGuideLevel() {
    return store().getIntegerForKey("gl", 0);
}
void PassGameData::setGuideLevel(int level) {
    store().setIntegerForKey("gl", level);
}

int PassGameData::getPopFruitCount() {
    return store().getIntegerForKey("popfruit", 0);
}
void PassGameData::setPopFruitCount(int count) {
    store().setIntegerForKey("popfruit", count);
}

bool PassGameData::isNotify() {
    return store().getBoolForKey("notify", true);
}
void PassGameData::setNotify(bool notify) {
    store().setBoolForKey("notify", notify);
}

int PassGameData::getCoinsCount() {
    // Coins are the prop count of GameData, so a change made here shows in the classic mode as
    // well.
    return GameData::getInstance()->getPropCount();
}
void PassGameData::setCoinsCount(int count) {
    GameData::getInstance()->setPropCount(count);
}
void PassGameData::addCoinsCount(int count) {
    GameData::getInstance()->addPropCount(count);
}

bool PassGameData::isMusicOn() {
    return GameData::getInstance()->isMusicOn();
}
void PassGameData::setMusicOn(bool on) {
    GameData::getInstance()->setMusicOn(on);
}
bool PassGameData::isSoundOn() {
    return GameData::getInstance()->isSoundOn();
}
void PassGameData::setSoundOn(bool on) {
    GameData::getInstance()->setSoundOn(on);
}

int PassGameData::getInt(const char* key) {
    // Uses the caller's key as it is, in the same store as the named values above: passing "life"
    // would reach the life count without its clamp and timestamp.
    return store().getIntegerForKey(key, 0);
}
void PassGameData::setInt(const char* key, int value) {
    store().setIntegerForKey(key, value);
}

}  // namespace passmode
