#include "engine/widgets/Animate.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/sprites/Sprite.h"

namespace engine {

Animate* Animate::create(Animation* animation) {
    return createAutoreleased<Animate>(animation);
}

bool Animate::init(Animation* value) {
    if (!value || value->getFrames().empty()) {
        logError("Animate: %s", value ? "the animation has no frames" : "null animation");
        return false;
    }
    animation = value;
    return initWithDuration(value->getDuration() * static_cast<float>(value->getLoops()));
}

void Animate::startWithTarget(Node* node) {
    ActionInterval::startWithTarget(node);
    shownFrame = -1;
    originalFrame.reset();
    auto* sprite = dynamic_cast<Sprite*>(node);
    if (sprite && animation->getRestoreOriginalFrame()) {
        originalFrame = sprite->getSpriteFrame();
    }
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(target);
    if (!sprite) {
        return;
    }
    const auto& frames = animation->getFrames();
    int index = static_cast<int>(frames.size()) - 1;
    if (t < 1) {
        // Progress within the current loop, measured in delay units.
        const float loops = static_cast<float>(animation->getLoops());
        const float inLoop = t * loops - std::floor(t * loops);
        const float units = inLoop * animation->getTotalDelayUnits();
        float start = 0;
        for (std::size_t i = 0; i < frames.size(); ++i) {
            start += frames[i].delayUnits;
            if (units < start) {
                index = static_cast<int>(i);
                break;
            }
        }
    }
    if (index != shownFrame) {
        shownFrame = index;
        sprite->setSpriteFrame(frames[index].spriteFrame.get());
    }
}

void Animate::stop() {
    if (auto* sprite = dynamic_cast<Sprite*>(target); sprite && originalFrame) {
        sprite->setSpriteFrame(originalFrame.get());
    }
    originalFrame.reset();
    ActionInterval::stop();
}

}  // namespace engine
