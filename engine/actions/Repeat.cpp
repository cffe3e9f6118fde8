/*
 * Maps the progress of one long interval onto repeated runs of an inner action. The total duration
 * is the inner duration times the count, and update turns progress back into seconds to find the
 * cycle. Each finished cycle gets update(1), stop and a fresh start, so one large step can
 * complete several cycles.
 */
#include "engine/actions/Repeat.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace engine {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    return createAutoreleased<Repeat>(action, times);
}

bool Repeat::init(FiniteTimeAction* action, unsigned count) {
    if (!action) {
        logError("Repeat::create: null action");
        return false;
    }
    action->retain();
    inner = action;
    times = count;
    return initWithDuration(action->getDuration() * static_cast<float>(count));
}

Repeat::~Repeat() {
    if (inner) {
        inner->release();
    }
}

void Repeat::startWithTarget(Node* node) {
    ActionInterval::startWithTarget(node);
    cycle = 0;
    innerRunning = times > 0;
    if (innerRunning) {
        inner->startWithTarget(node);
    }
}

void Repeat::update(float t) {
    const double length = inner->getDuration();
    const bool finishing = t >= 1;
    const double time = std::max(0.0f, t) * double(duration);
    // A cycle of no length runs all its repetitions on the first update.
    while (cycle < times &&
           (finishing || length <= kTimeEpsilon || time + kTimeEpsilon >= (cycle + 1) * length)) {
        inner->update(1);
        // The inner action's last update may have stopped this repeat, and then stop() has already
        // dealt with the inner action.
        if (!target) {
            return;
        }
        inner->stop();
        innerRunning = false;
        if (++cycle < times) {
            inner->startWithTarget(target);
            innerRunning = true;
        }
    }
    if (cycle < times) {
        // With cycles of 2 seconds, time 5 is reached with cycle at 2, so the inner progress is (5
        // - 4) / 2 = 0.5.
        inner->update(static_cast<float>((time - cycle * length) / length));
    }
}

double Repeat::nextEventAfter(double time) const {
    const double length = inner->getDuration();
    if (length <= kTimeEpsilon) {
        return duration;
    }
    // The tolerance counts a time just short of a boundary as the next cycle, as update does.
    const double cycleStart = std::floor((time + kTimeEpsilon) / length) * length;
    if (cycleStart + kTimeEpsilon >= duration) {
        return duration;
    }
    return std::min(double(duration), cycleStart + inner->nextEventAfter(time - cycleStart));
}

void Repeat::stop() {
    if (innerRunning) {
        innerRunning = false;
        inner->stop();
    }
    ActionInterval::stop();
}

}  // namespace engine
