/*
 * Loads the get-coins dialog from its scene file and replaces it with the free-coins dialog once
 * it enters under a parent. Button names from the file are matched to methods by
 * onResolveControlSelector, and the close tag takes the dialog off its parent.
 */
#include "GetCoinsLayout.h"

#include "DialogButtons.h"
#include "GetJarsFreeLayer.h"
#include "SceneFile.h"
#include "SceneSelector.h"
#include "Toast.h"

GetCoinsLayout* GetCoinsLayout::getLayer() {
    return SceneFile::loadLayer<GetCoinsLayout, GetCoinsLayoutLoader>("GetCoinsLayout.ccbi",
                                                                      "GetCoinsLayout");
}

GetCoinsLayout* GetCoinsLayout::create() {
    return createGameLayer<GetCoinsLayout>();
}

void GetCoinsLayout::onEnter() {
    BaseLayer::onEnter();
    // The replacement goes onto this dialog's parent, so without one there is nowhere to put it.
    if (getParent() != nullptr) {
        handOverTo(GetJarsFreeLayer::getLayer(), kFreeCoinsZOrder);
    }
}

std::function<void(engine::Ref*, engine::ControlEvent)> GetCoinsLayout::onResolveControlSelector(
    engine::Ref* target, const std::string& name) {
    return resolveSceneSelector(this, target, name,
                                sceneSelector("onButtonClicked", &GetCoinsLayout::onButtonClicked));
}

void GetCoinsLayout::onButtonClicked(engine::Ref* sender, engine::ControlEvent) {
    if (DialogButtons::pressedTag(sender) == kTagClose) {
        removeFromParent();
    }
}

void GetCoinsLayout::showToast(const std::string& text, float seconds) {
    Toast::show(this, text, seconds);
}

void GetCoinsLayout::onToastDismiss(engine::Node* node) {
    Toast::dismiss(node);
}
