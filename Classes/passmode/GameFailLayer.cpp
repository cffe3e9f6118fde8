/*
 * Turns the three buttons of the lost-level dialog into changes of screen. getLayer() reads the
 * scene file, which binds the button layer and the title; onNodeLoaded() then fills both in. A
 * press is read as the sender's tag, and LevelScreens does the actual switching.
 */
#include "passmode/GameFailLayer.h"

#include "DialogButtons.h"
#include "LocalizedString.h"
#include "SceneFile.h"
#include "SceneMember.h"
#include "SceneSelector.h"
#include "TextFormat.h"
#include "engine/labels/Label.h"
#include "passmode/LevelScreens.h"
#include "passmode/PassGameData.h"

namespace passmode {

GameFailLayer* GameFailLayer::getLayer() {
    return SceneFile::loadLayer<GameFailLayer, GameFailLayerLoader>("passmode/GameFailLayer.ccbi",
                                                                    "GameFailLayer");
}

GameFailLayer* GameFailLayer::create() {
    return createGameLayer<GameFailLayer>();
}

std::function<void(engine::Ref*, engine::ControlEvent)> GameFailLayer::onResolveControlSelector(
    engine::Ref* target, const std::string& name) {
    return resolveSceneSelector(this, target, name,
                                sceneSelector("onButtonClicked", &GameFailLayer::onButtonClicked));
}

bool GameFailLayer::onAssignMember(engine::Ref* target, const std::string& memberName,
                                   engine::Node* node) {
    // A target other than the dialog itself is refused before any name is compared.
    return target == this &&
           bindSceneMembers(node, memberName, sceneMember("layerButtons", layerButtons),
                            sceneMember("lbTitle", lbTitle));
}

void GameFailLayer::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    DialogButtons::styleAndLocalizeTitles(layerButtons.get());
    if (lbTitle) {
        // The localized text serves as the format, and the current level number is put into it.
        // The title is set once at load, so a later change of the current level does not show.
        lbTitle->setString(formatted(LocalizedString("game_fail_level", nullptr),
                                     PassGameData::getInstance()->getCurrentLevel()));
    }
}

void GameFailLayer::onButtonClicked(engine::Ref* sender, engine::ControlEvent) {
    // Leaving the level takes the dialog's last owner with it.
    engine::RefPtr<GameFailLayer> keepAlive(this);
    switch (DialogButtons::pressedTag(sender)) {
        case kTagMap:
            removeFromParent();
            LevelScreens::showLevelMap();
            break;
        case kTagRetry:
            // A retry needs a life count other than 0; at 0 the map opens instead. No life is
            // taken here.
            if (PassGameData::getInstance()->getLifeCount() != 0) {
                LevelScreens::playCurrentLevel();
            } else {
                LevelScreens::showLevelMap();
            }
            break;
        case kTagNextLevel:
            // Going on does not look at the life count, unlike the retry above.
            LevelScreens::playNextLevel();
            break;
        default:
            break;
    }
}

}  // namespace passmode
