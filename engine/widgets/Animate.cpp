/*
 * Turns the progress of an interval action into a frame of an Animation and puts it on the target
 * sprite. startWithTarget resets the playback state and, if asked to, keeps the sprite's current
 * frame; update picks the frame for a progress from 0 to 1; stop puts the kept frame back.
 */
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
    // No frame has index -1, so the first update that picks a frame sets it on the sprite.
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
    // The last frame is the answer at the end, and also when rounding leaves no frame matching
    // below.
    int index = static_cast<int>(frames.size()) - 1;
    if (t < 1) {
        // Progress within the current loop in delay units, with the tolerance interval actions
        // give their end, so a frame due at 0.1 s shows on the frame where 0.1 s is reached.
        const double total = animation->getTotalDelayUnits();
        if (total <= 0) {
            return;
        }
        const double perUnit = animation->getDelayPerUnit();
        double units = t * animation->getLoops() * total;
        if (perUnit > 0) {
            units += kTimeEpsilon / perUnit;
        }
        // Drops the completed loops: halfway through 3 loops of 4 units is 6 units, which leaves
        // 2, the start of the third one-unit frame.
        units -= std::floor(units / total) * total;
        double start = 0;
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
