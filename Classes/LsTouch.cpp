/*
 * Decides whether a touch falls on one display sprite that is really on show. The sprite is a
 * tagged child looked up anew for each test, so no separate pointer to it is kept here. The owner
 * calls selfCheck, which tests the geometry first and walks up the parents last.
 */
#include "LsTouch.h"

#include "LsTouchEvent.h"
#include "engine/input/Touch.h"
#include "engine/sprites/Sprite.h"

LsTouch* LsTouch::create() {
    auto* node = new LsTouch();
    node->init();
    node->autorelease();
    return node;
}

bool LsTouch::init() {
    return engine::Node::init();
}

void LsTouch::setDisplay(engine::Sprite* sprite) {
    removeChildByTag(kDisplayTag, true);
    if (sprite != nullptr) {
        addChild(sprite, 0, kDisplayTag);
    }
}

engine::Sprite* LsTouch::getDisplay() const {
    return dynamic_cast<engine::Sprite*>(getChildByTag(kDisplayTag));
}

bool LsTouch::containsonTouchPoint(const engine::Touch* touch) const {
    engine::Sprite* display = getDisplay();
    if (display == nullptr) {
        return false;
    }
    engine::Vec2 point = display->convertToNodeSpaceAR(touch->getLocation());
    engine::Size size = display->getContentSize();
    // A 100 by 60 sprite accepts points from (-50, -30) to (50, 30) around its anchor.
    return engine::Rect(-size.width / 2, -size.height / 2, size.width, size.height)
        .containsPoint(point);
}

bool LsTouch::selfCheck(const engine::Touch* touch, const LsTouchEvent* owner) const {
    return containsonTouchPoint(touch) && isRunning() && isVisible() && isParentAllVisible(owner);
}

bool LsTouch::isParentAllVisible(const LsTouchEvent* owner) const {
    for (const engine::Node* parent = getParent(); parent != nullptr;
         parent = parent->getParent()) {
        // Tested before visibility, so the owner's own hidden state does not count.
        if (dynamic_cast<const LsTouchEvent*>(parent) == owner) {
            return true;
        }
        if (!parent->isVisible()) {
            return false;
        }
    }
    return false;
}
