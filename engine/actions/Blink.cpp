/*
 * Switches visibility by which half of a blink the progress falls in.
 */
#include "engine/actions/Blink.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

Blink* Blink::create(float duration, unsigned times) {
    return createAutoreleased<Blink>(duration, times);
}

bool Blink::init(float duration, unsigned count) {
    // The count divides the progress range in update, so 0 is refused.
    if (count == 0) {
        logError("Blink::create: a blink needs at least one toggle");
        return false;
    }
    times = count;
    return initWithDuration(duration);
}

void Blink::startWithTarget(Node* node) {
    ActionInterval::startWithTarget(node);
    originalVisible = node->isVisible();
}

void Blink::update(float t) {
    if (t >= 1) {
        target->setVisible(originalVisible);
        return;
    }
    const float slice = 1.0f / static_cast<float>(times);
    // With 2 blinks a slice is 0.5: t = 0.6 leaves 0.1, in the first half, and inverts the
    // visibility; t = 0.8 leaves 0.3 and shows the original.
    const float within = std::fmod(std::max(t, 0.0f), slice);
    target->setVisible(within > slice / 2 ? originalVisible : !originalVisible);
}

void Blink::stop() {
    // The target is null if the action never started or has already stopped.
    if (target) {
        target->setVisible(originalVisible);
    }
    ActionInterval::stop();
}

}  // namespace engine
