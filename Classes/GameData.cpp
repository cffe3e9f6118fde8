#include "GameData.h"

#include "engine/store/UserDefault.h"

namespace {

engine::UserDefault& store() {
    return engine::UserDefault::getInstance();
}

constexpr int kDefaultCoins = 10;

}  // namespace

GameData* GameData::getInstance() {
    // Never destroyed: screens may still ask for it while the process winds down.
    static GameData* instance = new GameData();
    return instance;
}

int GameData::getPropCount() {
    return store().getIntegerForKey("prop", kDefaultCoins);
}
void GameData::setPropCount(int count) {
    store().setIntegerForKey("prop", count);
}
void GameData::addPropCount(int count) {
    setPropCount(getPropCount() + count);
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

std::string GameData::getBoard() {
    return store().getStringForKey("board", "");
}
void GameData::setBoard(const std::string& board) {
    store().setStringForKey("board", board);
}

bool GameData::isSingleTap() {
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
