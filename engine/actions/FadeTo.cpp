/*
 * Interpolates a node's opacity from the value read at each start to the one stored by init.
 */
#include "engine/actions/FadeTo.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

FadeTo* FadeTo::create(float duration, std::uint8_t opacity) {
    return createAutoreleased<FadeTo>(duration, opacity);
}

bool FadeTo::init(float duration, std::uint8_t opacity) {
    endOpacity = opacity;
    return initWithDuration(duration);
}

void FadeTo::startWithTarget(Node* node) {
    ActionInterval::startWithTarget(node);
    startOpacity = node->getOpacity();
}

void FadeTo::update(float t) {
    if (t == 1) {
        target->setOpacity(endOpacity);
        return;
    }
    // Eased curves overshoot; opacity stays within its range.
    float value = startOpacity + (endOpacity - startOpacity) * t;
    // Without the clamp the cast would wrap: 255 to 0 at t = 1.2 gives -51, which would become
    // 205.
    target->setOpacity(static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L)));
}

}  // namespace engine
