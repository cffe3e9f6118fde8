/*
 * Loads the free-coins dialog and connects it to its scene file: onAssignMember stores the named
 * nodes, onResolveControlSelector matches the button's name to its handler, and onNodeLoaded fills
 * in the wording. The close tag removes the dialog.
 */
#include "GetJarsFreeLayer.h"

#include "DialogButtons.h"
#include "LocalizedString.h"
#include "SceneFile.h"
#include "SceneMember.h"
#include "SceneSelector.h"
#include "engine/labels/Label.h"

GetJarsFreeLayer* GetJarsFreeLayer::getLayer() {
    return SceneFile::loadLayer<GetJarsFreeLayer, GetJarsFreeLayerLoader>("GetJarsFreeLayer.ccbi",
                                                                          "GetJarsFreeLayer");
}

GetJarsFreeLayer* GetJarsFreeLayer::create() {
    return createGameLayer<GetJarsFreeLayer>();
}

std::function<void(engine::Ref*, engine::ControlEvent)> GetJarsFreeLayer::onResolveControlSelector(
    engine::Ref* target, const std::string& name) {
    return resolveSceneSelector(
        this, target, name, sceneSelector("onButtonClicked", &GetJarsFreeLayer::onButtonClicked));
}

bool GetJarsFreeLayer::onAssignMember(engine::Ref* target, const std::string& memberName,
                                      engine::Node* node) {
    // Names meant for another target are turned down before any member is touched.
    return target == this && bindSceneMembers(node, memberName, sceneMember("nodes", nodes),
                                              sceneMember("txtInfo", txtInfo));
}

void GetJarsFreeLayer::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    DialogButtons::styleAndLocalizeTitles(nodes.get());
    // Set only through onAssignMember, so it stays empty when the scene file has no node of that
    // name.
    if (txtInfo) {
        txtInfo->setString(LocalizedString("buy_play_classic", nullptr));
    }
}

void GetJarsFreeLayer::onButtonClicked(engine::Ref* sender, engine::ControlEvent) {
    if (DialogButtons::pressedTag(sender) == kTagClose) {
        removeFromParent();
    }
}
