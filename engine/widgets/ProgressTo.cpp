/*
 * Reuses ProgressFromTo's interpolation, with the starting value read from the timer when the
 * action starts.
 */
#include "engine/widgets/ProgressTo.h"

#include "engine/widgets/ProgressTimer.h"

namespace engine {

ProgressTo* ProgressTo::create(float duration, float percentage) {
    return createAutoreleased<ProgressTo>(duration, percentage);
}

bool ProgressTo::init(float duration, float percentage) {
    return ProgressFromTo::init(duration, 0, percentage);
}

void ProgressTo::startWithTarget(Node* node) {
    ProgressFromTo::startWithTarget(node);
    if (auto* timer = dynamic_cast<ProgressTimer*>(node)) {
        // Replaces the 0 passed by init. From 30 to a goal of 80, halfway sets 55.
        from = timer->getPercentage();
    }
}

}  // namespace engine
