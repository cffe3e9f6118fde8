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
    const float scale = bottomLayer->getScale();
    const engine::Vec2 origin =
        bottomLayer->getPosition() -
        engine::Vec2(bottomLayer->getContentSize().width, bottomLayer->getContentSize().height) *
            (scale / 2);
    guideLayer = GuideLayer::create(level, scale, origin, kCellSize);
    if (guideLayer != nullptr) {
        addChild(guideLayer, kGuideZOrder);
    }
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
    guideLayer->removeFromParent();
    guideLayer = nullptr;
}

bool GameScene::isGuideShown() const {
    return guideLayer != nullptr && guideLayer->isGuiding();
}

}  // namespace passmode
