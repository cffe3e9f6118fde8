/*
 * Maps each saved value of the game to one key of the persistent store, with a default for a key
 * not yet written. Nothing is cached, so a getter sees what any other part last wrote. The coin
 * balance is the one value with a range: it is held at 0 or above on reading and writing, and
 * addPropCount changes it in a single atomic step.
 */
#include "GameData.h"

#include <algorithm>
#include <climits>

#include "engine/store/UserDefault.h"

namespace {

engine::UserDefault& store() {
    return engine::UserDefault::getInstance();
}

// The balance of a player whose store has no coin key yet.
constexpr int kDefaultCoins = 10;

}  // namespace

GameData* GameData::getInstance() {
    // Never destroyed: screens may still ask for it while the process winds down.
    static GameData* instance = new GameData();
    return instance;
}

int GameData::getPropCount() {
    // A store written before the balance was kept in range may still hold a debt.
    return std::max(store().getIntegerForKey(kPropKey, kDefaultCoins), 0);
}
void GameData::setPropCount(int count) {
    store().setIntegerForKey(kPropKey, std::max(count, 0));
}
void GameData::addPropCount(int count) {
    // The Java side adds coins from its own threads while the engine spends them.
    store().atomically([&] {
        // Summed in 64 bits: INT_MAX + 5 would overflow an int, while here it is clamped back to
        // INT_MAX. A spend of 8 from a balance of 5 gives −3 and is stored as 0, so a caller must
        // check the balance before spending.
        long long sum = static_cast<long long>(getPropCount()) + count;
        setPropCount(static_cast<int>(std::clamp<long long>(sum, 0, INT_MAX)));
    });
}

int GameData::getMaxLevel() {
    return store().getIntegerForKey("classic_ml", 0);
}
void GameData::setMaxLevel(int level) {
    store().setIntegerForKey("classic_ml", level);
}

int GameData::getCollectCandyCount() {
    return store().getIntegerForKey("candy", 0);
}
void GameData::setCollectCandyCount(int count) {
    store().setIntegerForKey("candy", count);
}
void GameData::addCollectCandyCount(int count) {
    setCollectCandyCount(getCollectCandyCount() + count);
}

bool GameData::isGameSaved() {
    return store().getBoolForKey("saved", false);
}
void GameData::setIsGameSaved(bool saved) {
    store().setBoolForKey("saved", saved);
}

// These record the run as last saved; the live values are gScore, gHighScore and gCurrentStage,
// which save copies here.
int GameData::getScore() {
    return store().getIntegerForKey("score", 0);
}
void GameData::setScore(int score) {
    store().setIntegerForKey("score", score);
}

int GameData::getHighScore() {
    return store().getIntegerForKey("highscore", 0);
}
void GameData::setHighScore(int score) {
    store().setIntegerForKey("highscore", score);
}

int GameData::getStage() {
    return store().getIntegerForKey("stage", 0);
}
void GameData::setStage(int stage) {
    store().setIntegerForKey("stage", stage);
}

// Text made by getBoardString, to be read back by restoreBoard. It is empty when the last save
// came before the board was filled or after the run had ended.
std::string GameData::getBoard() {
    return store().getStringForKey("board", "");
}
void GameData::setBoard(const std::string& board) {
    store().setStringForKey("board", board);
}

bool GameData::isSingleTap() {
    // On by default: one tap removes a group. When off, the first tap selects and the second
    // removes.
    return store().getBoolForKey("singleTap", true);
}
void GameData::setSingleTap(bool singleTap) {
    store().setBoolForKey("singleTap", singleTap);
}

int GameData::getLastShowAdTime() {
    return store().getIntegerForKey("adt");
}
void GameData::setLastShowAdTime(int seconds) {
    store().setIntegerForKey("adt", seconds);
}

bool GameData::isMusicOn() {
    return store().getBoolForKey("music", true);
}
void GameData::setMusicOn(bool on) {
    store().setBoolForKey("music", on);
}

bool GameData::isSoundOn() {
    return store().getBoolForKey("sound", true);
}
void GameData::setSoundOn(bool on) {
    store().setBoolForKey("sound", on);
}
