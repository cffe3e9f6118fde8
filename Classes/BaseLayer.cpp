/*
 * Gives dialogs their touch barrier, a test for an open dialog and a way to replace one dialog
 * with another.
 */
#include "BaseLayer.h"

#include <algorithm>

#include "engine/director/Director.h"
#include "engine/input/EventListenerTouchOneByOne.h"

BaseLayer::BaseLayer() {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Claiming each touch is what makes swallowing work: a listener swallows only the touches it
    // has claimed.
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    engine::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(
        listener, this);
}

bool BaseLayer::isOpenOn(const engine::Node* parent) {
    if (parent == nullptr) {
        return false;
    }
    const auto& children = parent->getChildren();
    // Only direct children count, and a hidden dialog counts as closed.
    return std::any_of(children.begin(), children.end(), [](const engine::Node* child) {
        return dynamic_cast<const BaseLayer*>(child) != nullptr && child->isVisible();
    });
}

void BaseLayer::handOverTo(engine::Node* dialog, int zOrder) {
    engine::Node* parent = getParent();
    if (parent == nullptr) {
        return;
    }
    // The parent may hold the only reference; the caller's frame may still touch this object.
    retain();
    autorelease();
    // The new dialog joins before this one leaves, so a modal one keeps the parent covered without
    // a gap.
    if (dialog != nullptr) {
        parent->addChild(dialog, zOrder);
    }
    removeFromParent();
}
