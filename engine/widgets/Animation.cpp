/*
 * Builds the frame list and timing that Animate reads. The factories and init go through the same
 * setters as later changes, so null frames, negative times and a loop count of 0 are dealt with in
 * one place.
 */
#include "engine/widgets/Animation.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

Animation* Animation::create() {
    return createAutoreleased<Animation>();
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames,
                                             float delayPerUnit, unsigned loops) {
    return createAutoreleased<Animation>(frames, delayPerUnit, loops);
}

bool Animation::init(const std::vector<SpriteFrame*>& spriteFrames, float delay,
                     unsigned loopCount) {
    for (SpriteFrame* frame : spriteFrames) {
        addSpriteFrame(frame);
    }
    setDelayPerUnit(delay);
    setLoops(loopCount);
    return true;
}

void Animation::addSpriteFrame(SpriteFrame* frame, float delayUnits) {
    if (!frame) {
        logError("Animation: a null sprite frame is skipped");
        return;
    }
    // A frame of zero units takes no time, so Animate passes over it, except that the last frame
    // still shows at the end.
    frames.push_back(Frame{frame, std::max(0.0f, delayUnits)});
}

void Animation::setDelayPerUnit(float seconds) {
    delayPerUnit = std::max(0.0f, seconds);
}

float Animation::getTotalDelayUnits() const {
    float total = 0;
    for (const Frame& frame : frames) {
        total += frame.delayUnits;
    }
    return total;
}

}  // namespace engine
