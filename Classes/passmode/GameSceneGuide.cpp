/*
 * Runs the tutorial over the board in step with play. showGuide makes the layer for a level whose
 * guide is still due; a move hides it, and the end of the move calls advanceGuide, which shows the
 * next step or drops the layer once it is no longer active. A null `guideLayer` means that no
 * guide is running, and the other methods test for that.
 */
#include "engine/widgets/Control.h"
#include "passmode/GameScene.h"
#include "passmode/GuideLayer.h"
#include "passmode/GuideTable.h"
#include "passmode/LevelItem.h"
#include "passmode/PassGameData.h"

namespace passmode {

void GameScene::showGuide() {
    const int level = levelItem->stageid;
    if (level > kGuideLevels || level <= PassGameData::getInstance()->getGuideLevel()) {
        return;
    }
    // The board's lower left corner in this scene, where the guide is drawn.
    const engine::Vec2 origin =
        convertToNodeSpace(bottomLayer->convertToWorldSpace(engine::Vec2()));
    guideLayer = GuideLayer::create(level, bottomLayer->getScale(), origin, kCellSize);
    if (guideLayer == nullptr) {
        return;
    }
    addChild(guideLayer, kGuideZOrder);
    guideLayer->setOnEndedByPlayer([this] { hintAfterGuide(); });
    guideLayer->setOnPointHoleTouched([this](const engine::Rect& lit) { pressFramedButton(lit); });
}

void GameScene::hideGuide() {
    if (guideLayer != nullptr) {
        guideLayer->hide();
    }
}

void GameScene::advanceGuide() {
    if (guideLayer == nullptr) {
        return;
    }
    if (guideLayer->isActive()) {
        guideLayer->next();
        return;
    }
    // Cleared together with its removal, because the other methods take a non-null pointer for a
    // living layer.
    guideLayer->removeFromParent();
    guideLayer = nullptr;
}

bool GameScene::isGuideShown() const {
    return guideLayer != nullptr && guideLayer->isShown();
}

// True between two steps: the guide is still active but hidden while a move plays out.
bool GameScene::isWaitingForGuide() const {
    return guideLayer != nullptr && guideLayer->isActive() && !guideLayer->isShown();
}

void GameScene::pressFramedButton(const engine::Rect& lit) {
    for (int number = 1; number <= kPowerUpCount; ++number) {
        engine::Node* button = powerUpButton(number);
        // A button's position is in its parent's coordinates, so the parent converts it to the
        // world coordinates `lit` is compared in.
        if (button != nullptr &&
            lit.containsPoint(button->getParent()->convertToWorldSpace(button->getPosition()))) {
            onButtonClicked(button, engine::ControlEvent::TouchUpInside);
            return;
        }
    }
}

void GameScene::hintAfterGuide() {
    // A move's end brings the hint; ended at a touch or key, the guide brings it itself.
    if (inputEnabled && !finished && !bonusDecided && !blastRefillPending && board.isStill()) {
        // Only the hint is wanted, so findSolutionRetry, which would count a failure and
        // reshuffle, is not used.
        findSolution();
    }
}

}  // namespace passmode
