/*
 * Sets a ProgressTimer's percentage by linear interpolation as the interval action advances.
 */
#include "engine/widgets/ProgressFromTo.h"

#include "engine/widgets/ProgressTimer.h"

namespace engine {

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercentage, float toPercentage) {
    return createAutoreleased<ProgressFromTo>(duration, fromPercentage, toPercentage);
}

bool ProgressFromTo::init(float duration, float fromPercentage, float toPercentage) {
    from = fromPercentage;
    to = toPercentage;
    return initWithDuration(duration);
}

void ProgressFromTo::update(float t) {
    if (auto* timer = dynamic_cast<ProgressTimer*>(target)) {
        // At t = 1 the end value is set exactly, free of rounding. From 20 to 80, t = 0.25 gives
        // 35.
        timer->setPercentage(t == 1 ? to : from + (to - from) * t);
    }
}

}  // namespace engine
