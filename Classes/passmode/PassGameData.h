#pragma once

#include "passmode/LevelTable.h"

namespace passmode {

// The level mode's saved state and the lives rule. Every accessor reads or writes the persistent
// store at once (no cached copy); coins and the audio switches are forwarded to the classic
// record so both modes share them. Nothing here flushes. It also holds the level table, read
// once by the level map (LevelLayer::initLevels) and kept for the life of the process. Main
// thread only.
class PassGameData {
public:
    static constexpr int kMaxLives = 6;
    static constexpr int kLifePeriodSeconds = 1500;

    static PassGameData* getInstance();

    int getLifeCount();
    // Both clamp to 0 ... kMaxLives and start the regeneration period when leaving full lives.
    void setLifeCount(int count);
    void addLifeCount(int count);
    // Adds the lives earned since the stored timestamp, carrying the partial period over.
    void updateLifeCount();
    // Seconds until lives are full again, counted from a freshly started period.
    int getFullLivesDelay();

    // Seconds since the stored timestamp, in the wrapping 32-bit arithmetic of the timestamps;
    // negative when the clock is set earlier than it.
    int getLifeElapsedSeconds();
    int getLifeShortageTime();
    void setLifeShortageTime(int seconds);

    int getCurrentLevel();
    void setCurrentLevel(int level);

    int getMaxLevel();
    void setMaxLevel(int level);

    int getLevelMaxScore(int level);
    void setLevelMaxScore(int level, int score);

    bool isLevelShared(int level);
    void setIsLevelShared(int level, bool shared);

    int getPowerUpCount(int type);
    void setPowerUpCount(int type, int count);
    void addPowerUpCount(int type, int count);

    bool isPropIntroed(int number);
    void setPropIntroed(int number, bool introed);

    int getGuideLevel();
    void setGuideLevel(int level);

    int getPopFruitCount();
    void setPopFruitCount(int count);

    bool isNotify();
    void setNotify(bool notify);

    int getCoinsCount();
    void setCoinsCount(int count);
    void addCoinsCount(int count);

    bool isMusicOn();
    void setMusicOn(bool on);
    bool isSoundOn();
    void setSoundOn(bool on);

    int getInt(const char* key);
    void setInt(const char* key, int value);

    LevelTable& getLevelTable() { return levelTable; }
    // The row of that level (its position in the table), or null when the table has none.
    const LevelItem* getLevelItem(int level) const { return levelTable.at(level); }

private:
    PassGameData() = default;
    void storeLifeCount(int count);

    LevelTable levelTable;
};

}  // namespace passmode
