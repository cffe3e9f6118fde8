/*
 * Puts the classic game into a known state and plays it from outside: a board is written as text,
 * stored as a saved run, started through the driver and tapped cell by cell. Taps go through the
 * global game layer, so they need a started game.
 */
#include "harness/ClassicRun.h"

#include <vector>

#include "ClassicEntry.h"
#include "GameBoard.h"
#include "GameData.h"
#include "GameScene.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "harness/SceneDriver.h"

namespace harness {

std::string boardOf(std::initializer_list<const char*> rowsTopFirst) {
    std::vector<int> cells(kNumTotalGems, -1);
    int y = static_cast<int>(rowsTopFirst.size()) - 1;
    for (const char* row : rowsTopFirst) {
        for (int x = 0; row[x] != '\0' && x < kBoardWidth; ++x) {
            // Rows count from the bottom, so for {"12", "3."} the 1 lands at index kBoardWidth,
            // the 3 at index 0, and the text begins "3,-1,". Cells not given stay -1.
            cells[x + kBoardWidth * y] = row[x] == '.' ? -1 : row[x] - '0';
        }
        --y;
    }
    std::string text;
    for (int v : cells) {
        text += std::to_string(v) + ",";
    }
    return text;
}

void startClassic(SceneDriver& driver, bool resume) {
    ClassicEntry::startClassicScene(resume);
    driver.stepFrames(1);
}

void storeClassicRun(const std::string& board, int score, int stage) {
    GameData* record = GameData::getInstance();
    record->setBoard(board);
    record->setScore(score);
    record->setStage(stage);
    record->setIsGameSaved(true);
}

GameScene* runningClassic() {
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    if (scene == nullptr) {
        return nullptr;
    }
    for (engine::Node* child : scene->getChildren()) {
        if (auto* layer = dynamic_cast<GameScene*>(child)) {
            return layer;
        }
    }
    return nullptr;
}

engine::Vec2 classicCellPoint(int x, int y) {
    if (gGameLayer == nullptr) {
        return engine::Vec2();
    }
    // The half aims at the middle of a cell: column 2 gives 2.5 gem sizes from the layer's left
    // edge.
    return gGameLayer->convertToWorldSpace(
        engine::Vec2((x + 0.5f) * kGemSize, (y + 0.5f) * kGemSize));
}

void tapClassicCell(SceneDriver& driver, int x, int y) {
    // Without this check the zero point returned for a missing layer would be tapped as a real
    // position.
    if (gGameLayer != nullptr) {
        driver.tap(classicCellPoint(x, y));
    }
}

}  // namespace harness
