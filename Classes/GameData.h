#pragma once

#include <string>

// The classic mode's saved state plus the coin balance and audio switches the whole game shares.
// Holds nothing in memory: every accessor reads or writes the persistent store at once, so a
// value written anywhere is seen everywhere. Setters do not flush. Callable from any thread, as
// the store is; the Java side adds coins and reads the highest stage from its own threads, so
// changes of the balance go through `addPropCount`, one step that loses no other thread's change.
class GameData {
public:
    // The store key of the coin balance.
    static constexpr const char* kPropKey = "prop";

    static GameData* getInstance();

    // The coin balance stays within 0 ... INT_MAX: a count below zero is stored as 0 and a sum
    // that would pass either end stops there, so no purchase or reward wraps the balance round.
    int getPropCount();
    void setPropCount(int count);
    void addPropCount(int count);

    int getMaxLevel();
    void setMaxLevel(int level);

    int getCollectCandyCount();
    void setCollectCandyCount(int count);
    void addCollectCandyCount(int count);

    bool isGameSaved();
    void setIsGameSaved(bool saved);

    int getScore();
    void setScore(int score);

    int getHighScore();
    void setHighScore(int score);

    int getStage();
    void setStage(int stage);

    std::string getBoard();
    void setBoard(const std::string& board);

    bool isSingleTap();
    void setSingleTap(bool singleTap);

    int getLastShowAdTime();
    void setLastShowAdTime(int seconds);

    bool isMusicOn();
    void setMusicOn(bool on);

    bool isSoundOn();
    void setSoundOn(bool on);

private:
    GameData() = default;
};
