/*
 * Loads the dialog from its scene file, binds its nodes and button handlers by name, and replaces
 * it with the get-coins dialog as soon as it enters. While the file is read the name callbacks
 * come first, then onNodeLoaded puts in the texts; onEnter comes later, once the dialog has been
 * added to a parent. Entering and the confirm button share openGetCoins, while cancel only removes
 * the dialog.
 */
#include "NoCoinsLayout.h"

#include "DialogButtons.h"
#include "GetCoinsLayout.h"
#include "LocalizedString.h"
#include "SceneFile.h"
#include "SceneMember.h"
#include "SceneSelector.h"
#include "engine/labels/Label.h"
#include "engine/widgets/ControlButton.h"

NoCoinsLayout* NoCoinsLayout::getLayer() {
    return SceneFile::loadLayer<NoCoinsLayout, NoCoinsLayoutLoader>("NoCoinsLayout.ccbi",
                                                                    "NoCoinsLayout");
}

NoCoinsLayout* NoCoinsLayout::create() {
    return createGameLayer<NoCoinsLayout>();
}

void NoCoinsLayout::onEnter() {
    BaseLayer::onEnter();
    openGetCoins();
}

std::function<void(engine::Ref*, engine::ControlEvent)> NoCoinsLayout::onResolveControlSelector(
    engine::Ref* target, const std::string& name) {
    return resolveSceneSelector(this, target, name,
                                sceneSelector("onConfirmClicked", &NoCoinsLayout::onConfirmClicked),
                                sceneSelector("onCancelClicked", &NoCoinsLayout::onCancelClicked));
}

bool NoCoinsLayout::onAssignMember(engine::Ref* target, const std::string& memberName,
                                   engine::Node* node) {
    // The target is tested first, so a name meant for another object binds nothing here and the
    // answer is false.
    return target == this &&
           bindSceneMembers(node, memberName, sceneMember("btnConfirm", btnConfirm),
                            sceneMember("btnCancel", btnCancel),
                            sceneMember("lbContent", lbContent));
}

void NoCoinsLayout::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    // The scene file gives keys; untranslated they would show as such.
    DialogButtons::localizeTitle(btnConfirm.get());
    DialogButtons::localizeTitle(btnCancel.get());
    // The label is null when the scene file gave no label under that name; the dialog then works
    // without its text.
    if (lbContent) {
        lbContent->setString(LocalizedString("no_coins", nullptr));
    }
}

void NoCoinsLayout::onConfirmClicked(engine::Ref*, engine::ControlEvent) {
    DialogButtons::playClickSound();
    openGetCoins();
}

void NoCoinsLayout::onCancelClicked(engine::Ref*, engine::ControlEvent) {
    DialogButtons::playClickSound();
    removeFromParent();
}

void NoCoinsLayout::openGetCoins() {
    // The next dialog goes onto this one's parent, so without a parent nothing is loaded or handed
    // over.
    if (getParent() != nullptr) {
        handOverTo(GetCoinsLayout::getLayer(), kGetCoinsZOrder);
    }
}
