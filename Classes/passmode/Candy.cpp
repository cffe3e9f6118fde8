/*
 * Builds and changes the sprite of one board piece. create() allocates it and calls init(), which
 * loads a first picture and then hands over to setType(), where a plain picture or a candy with a
 * lock overlay is chosen. Questions about the piece pass its current type and state on to the
 * rules in CandyTypes, so the sprite holds no ranges of its own. setPowerHint() keeps a small icon
 * as a child, and remove() leaves the detaching to a timed action.
 */
#include "passmode/Candy.h"

#include <new>

#include "engine/actions/FadeIn.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "passmode/CandyTypes.h"

namespace passmode {

namespace {

constexpr float kRemoveSeconds = 0.3f;

const char* hintFrameFor(int kind) {
    switch (kind) {
        case kThunderPiece:
            return "syms/icon_thunder.png";
        case kBombPiece:
            return "syms/icon_bomb.png";
        case kColourPiece:
            return "syms/icon_color.png";
        default:
            return nullptr;
    }
}

}  // namespace

Candy* Candy::create(int type, int state) {
    Candy* candy = new (std::nothrow) Candy();
    if (candy == nullptr) {
        return nullptr;
    }
    // The object is not in the autorelease pool yet, so a failed init ends in a plain delete.
    if (!candy->init(type, state)) {
        delete candy;
        return nullptr;
    }
    candy->autorelease();
    return candy;
}

bool Candy::init(int newType, int newState) {
    type = newType;
    state = newState;
    // The picture must load before setType() runs, because setType() centres the lock by the
    // content size.
    if (!initWithSpriteFrameName(getSpriteName(newType, newState))) {
        return false;
    }
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    setType(newType, newState);
    return true;
}

std::string Candy::getSpriteName(int type, int state) {
    return candySpriteName(type, state);
}

void Candy::setType(int newType, int newState) {
    type = newType;
    state = newState;
    if (!isNormalCandyType(type)) {
        setSpriteFrame(getSpriteName(type, state));
        return;
    }
    // Taking the old overlay off first keeps a candy that is locked twice from carrying two, and
    // unlocks one whose new state is no longer -1.
    removeChildByTag(kLockTag);
    if (state == kStateLocked) {
        setSpriteFrame(getSpriteName(type, kStatePlain));
        if (engine::Sprite* lock = engine::Sprite::createWithSpriteFrameName("k_bzz.png")) {
            const engine::Size& size = getContentSize();
            lock->setPosition(size.width / 2, size.height / 2);
            addChild(lock, kLockZOrder, kLockTag);
        }
        return;
    }
    setSpriteFrame(getSpriteName(type, state));
}

bool Candy::isNormalType() const {
    return isNormalCandyType(type);
}

bool Candy::isCanMatchType() const {
    return isCanMatchCandyType(type);
}

bool Candy::canMove() const {
    return candyCanMove(type, state);
}

bool Candy::canBePowerPop() const {
    return candyCanBePowerPop(type);
}

bool Candy::isFinalState() const {
    return candyIsFinalState(type, state);
}

void Candy::setPowerHint(int kind) {
    if (powerHintIcon == nullptr) {
        powerHintIcon = engine::Sprite::create("transparent.png");
        if (powerHintIcon == nullptr) {
            return;
        }
        const engine::Size& size = getContentSize();
        powerHintIcon->setPosition(size.width / 2, size.height / 2);
        addChild(powerHintIcon, kHintZOrder);
    }
    if (kind == 0) {
        // The node tree owns the icon, so the pointer is cleared together with the child; a later
        // call builds a new one.
        powerHintIcon->removeFromParent();
        powerHintIcon = nullptr;
        return;
    }
    if (const char* frame = hintFrameFor(kind)) {
        powerHintIcon->setSpriteFrame(frame);
    }
}

// Returns at once: the piece stays in the tree for the 0.3 seconds of the paired actions, and
// RemoveSelf detaches it afterwards.
void Candy::remove() {
    runAction(engine::Sequence::create(
        engine::Spawn::create(engine::FadeIn::create(kRemoveSeconds),
                              engine::ScaleTo::create(kRemoveSeconds, 0.0f)),
        engine::RemoveSelf::create()));
}

}  // namespace passmode
