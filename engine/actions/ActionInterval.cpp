/*
 * Adds up engine seconds, turns them into progress and decides when the duration is reached.
 */
#include "engine/actions/ActionInterval.h"

#include <algorithm>

namespace engine {

bool ActionInterval::initWithDuration(float seconds) {
    // A negative duration becomes 0.
    duration = std::max(0.0f, seconds);
    return true;
}

void ActionInterval::startWithTarget(Node* node) {
    Action::startWithTarget(node);
    elapsed = 0;
    started = true;
}

bool ActionInterval::isDone() const {
    return started && elapsed + kTimeEpsilon >= duration;
}

double ActionInterval::secondsToNextEvent() const {
    return std::max(0.0, nextEventAfter(elapsed) - elapsed);
}

void ActionInterval::step(double dt) {
    elapsed += dt;
    // With a duration of 0.5, an elapsed 0.49995 already sends 1. A duration of 0 also ends here,
    // before the division.
    if (elapsed + kTimeEpsilon >= duration) {
        update(1);
    } else {
        update(static_cast<float>(elapsed / duration));
    }
}

}  // namespace engine
