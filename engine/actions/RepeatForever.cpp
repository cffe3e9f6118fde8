/*
 * Drives an inner interval action directly from frame time, with no end of its own. step adds the
 * frame's seconds to cycleTime, finishes and restarts the inner action for each full cycle, then
 * shows the remainder as progress.
 */
#include "engine/actions/RepeatForever.h"

#include <algorithm>

#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"

namespace engine {

RepeatForever* RepeatForever::create(ActionInterval* action) {
    return createAutoreleased<RepeatForever>(action);
}

bool RepeatForever::init(ActionInterval* action) {
    if (!action) {
        logError("RepeatForever::create: null action");
        return false;
    }
    action->retain();
    inner = action;
    return true;
}

RepeatForever::~RepeatForever() {
    if (inner) {
        inner->release();
    }
}

void RepeatForever::startWithTarget(Node* node) {
    Action::startWithTarget(node);
    inner->startWithTarget(node);
    cycleTime = 0;
}

void RepeatForever::stop() {
    // The inner action is started and stopped together with this one, so without a target there is
    // nothing to stop.
    if (target) {
        inner->stop();
    }
    Action::stop();
}

double RepeatForever::secondsToNextEvent() const {
    if (inner->getDuration() <= ActionInterval::kTimeEpsilon) {
        // A cycle of no length is due again on the next step.
        return 0;
    }
    return std::max(0.0, inner->nextEventAfter(cycleTime) - cycleTime);
}

void RepeatForever::step(double dt) {
    const double length = inner->getDuration();
    cycleTime += dt;
    // A cycle of no length runs once per frame rather than forever within one.
    bool once = length <= ActionInterval::kTimeEpsilon;
    while (once || cycleTime + ActionInterval::kTimeEpsilon >= length) {
        inner->update(1);
        if (!target) {
            return;
        }
        inner->stop();
        inner->startWithTarget(target);
        // Carrying the excess over keeps the period exact: a length of 1 with cycleTime 1.25
        // leaves 0.25 for the new cycle.
        cycleTime = once ? 0 : cycleTime - length;
        if (once) {
            return;
        }
    }
    // Ending a cycle within the tolerance can leave cycleTime slightly below zero.
    inner->update(static_cast<float>(std::max(0.0, cycleTime) / length));
}

}  // namespace engine
