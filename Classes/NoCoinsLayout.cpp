#include "NoCoinsLayout.h"

#include "DialogButtons.h"
#include "GetCoinsLayout.h"
#include "LocalizedString.h"
#include "SceneFile.h"
#include "SceneMember.h"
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

std::function<void(engine::Ref*)> NoCoinsLayout::onResolveMenuItemSelector(engine::Ref*,
                                                                           const std::string&) {
    return nullptr;
}

std::function<void(engine::Ref*, engine::ControlEvent)> NoCoinsLayout::onResolveControlSelector(
    engine::Ref* target, const std::string& name) {
    if (target != this) {
        return nullptr;
    }
    if (name == "onConfirmClicked") {
        return [this](engine::Ref* sender, engine::ControlEvent event) {
            onConfirmClicked(sender, event);
        };
    }
    if (name == "onCancelClicked") {
        return [this](engine::Ref* sender, engine::ControlEvent event) {
            onCancelClicked(sender, event);
        };
    }
    return nullptr;
}

bool NoCoinsLayout::onAssignMember(engine::Ref* target, const std::string& memberName,
                                   engine::Node* node) {
    if (target != this) {
        return false;
    }
    if (memberName == "btnConfirm") {
        return bindSceneMember(node, btnConfirm, memberName);
    }
    if (memberName == "btnCancel") {
        return bindSceneMember(node, btnCancel, memberName);
    }
    if (memberName == "lbContent") {
        return bindSceneMember(node, lbContent, memberName);
    }
    return false;
}

void NoCoinsLayout::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    // The scene file gives keys; untranslated they would show as such.
    DialogButtons::localizeTitle(btnConfirm.get());
    DialogButtons::localizeTitle(btnCancel.get());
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
    if (getParent() != nullptr) {
        handOverTo(GetCoinsLayout::getLayer(), kGetCoinsZOrder);
    }
}
