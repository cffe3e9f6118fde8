/*
 * Asks before a saved classic run is thrown away. The loader binds the two buttons and the text,
 * onNodeLoaded translates them, and both outcomes end in onButtonClicked, which tells them apart
 * by the pressed button's tag. Only the confirming tag touches GameData.
 */
#include "NewGameConfirmLayer.h"

#include "ClassicEntry.h"
#include "DialogButtons.h"
#include "GameData.h"
#include "LocalizedString.h"
#include "SceneFile.h"
#include "SceneMember.h"
#include "SceneSelector.h"
#include "engine/labels/Label.h"
#include "engine/widgets/ControlButton.h"

NewGameConfirmLayer* NewGameConfirmLayer::getLayer() {
    return SceneFile::loadLayer<NewGameConfirmLayer, NewGameConfirmLayerLoader>(
        "NewGameConfirmLayer.ccbi", "NewGameConfirmLayer");
}

NewGameConfirmLayer* NewGameConfirmLayer::create() {
    return createGameLayer<NewGameConfirmLayer>();
}

std::function<void(engine::Ref*, engine::ControlEvent)>
NewGameConfirmLayer::onResolveControlSelector(engine::Ref* target, const std::string& name) {
    return resolveSceneSelector(
        this, target, name,
        sceneSelector("onButtonClicked", &NewGameConfirmLayer::onButtonClicked));
}

bool NewGameConfirmLayer::onAssignMember(engine::Ref* target, const std::string& memberName,
                                         engine::Node* node) {
    // The target is checked first, so names meant for another object bind nothing here.
    return target == this &&
           bindSceneMembers(node, memberName, sceneMember("btnConfirm", btnConfirm),
                            sceneMember("btnCancel", btnCancel),
                            sceneMember("lbContent", lbContent));
}

void NewGameConfirmLayer::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    // The scene file gives keys; untranslated they would show as such.
    DialogButtons::localizeTitle(btnConfirm.get());
    DialogButtons::localizeTitle(btnCancel.get());
    if (lbContent) {
        lbContent->setString(LocalizedString("new_game_content", nullptr));
    }
}

void NewGameConfirmLayer::onButtonClicked(engine::Ref* sender, engine::ControlEvent) {
    if (DialogButtons::pressedTag(sender) == kTagConfirm) {
        GameData* record = GameData::getInstance();
        // The saved run is cleared before the scene starts, so that the classic mode finds stage
        // 0, score 0 and an empty board instead of the old run.
        record->setIsGameSaved(false);
        record->setScore(0);
        record->setStage(0);
        record->setBoard("");
        ClassicEntry::startClassicScene(false);
    }
    // Kept last, because removal may drop the final reference to this dialog; no member may be
    // used after it.
    removeFromParent();
}
