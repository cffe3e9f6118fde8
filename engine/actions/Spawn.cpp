/*
 * Starts all parts together and feeds each its own progress from one shared clock. The running
 * flags mark parts that still need updates and a stop; a part leaves the set on reaching its own
 * duration, while the others go on until the longest ends.
 */
#include "engine/actions/Spawn.h"

#include <algorithm>

namespace engine {

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return createAutoreleased<Spawn>(actions);
}

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    if (!initParts("Spawn", actions)) {
        return false;
    }
    float longest = 0;
    for (FiniteTimeAction* part : parts) {
        longest = std::max(longest, part->getDuration());
    }
    // Sized before any start, so stop() finds only cleared flags if called early.
    running.assign(parts.size(), false);
    return initWithDuration(longest);
}

void Spawn::startWithTarget(Node* node) {
    ActionInterval::startWithTarget(node);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        parts[i]->startWithTarget(node);
        running[i] = true;
    }
}

void Spawn::update(float t) {
    const bool finishing = t >= 1;
    const double time = std::max(0.0f, t) * double(duration);
    // The target is checked on each pass because a part's update may stop the whole spawn.
    for (std::size_t i = 0; i < parts.size() && target; ++i) {
        if (!running[i]) {
            continue;
        }
        FiniteTimeAction* part = parts[i];
        const double length = part->getDuration();
        if (finishing || time + kTimeEpsilon >= length) {
            // Cleared before the last update, so if that update stops the spawn, stop() skips this
            // part and it is stopped just once, below.
            running[i] = false;
            part->update(1);
            part->stop();
        } else {
            part->update(static_cast<float>(time / length));
        }
    }
}

double Spawn::nextEventAfter(double time) const {
    double next = duration;
    for (FiniteTimeAction* part : parts) {
        // Parts that have ended have no more events: with lengths 1 and 3 at time 1, only the
        // second is asked.
        if (time + kTimeEpsilon < part->getDuration()) {
            next = std::min(next, part->nextEventAfter(time));
        }
    }
    return next;
}

void Spawn::stop() {
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (running[i]) {
            running[i] = false;
            parts[i]->stop();
        }
    }
    ActionInterval::stop();
}

}  // namespace engine
