/*
 * Wraps one interval action and forwards start, stop and bent progress to it.
 */
#include "engine/actions/ActionEase.h"

#include "engine/base/Log.h"

namespace engine {

bool ActionEase::init(ActionInterval* action) {
    if (!action) {
        logError("ActionEase::create: null action");
        return false;
    }
    action->retain();
    inner = action;
    return initWithDuration(action->getDuration());
}

ActionEase::~ActionEase() {
    if (inner) {
        inner->release();
    }
}

void ActionEase::startWithTarget(Node* node) {
    ActionInterval::startWithTarget(node);
    inner->startWithTarget(node);
}

void ActionEase::update(float t) {
    // Progress at or beyond either end bypasses the curve, so rounding in it cannot leave the
    // inner action short of its end.
    inner->update(t >= 1 ? 1 : (t <= 0 ? 0 : ease(t)));
}

double ActionEase::nextEventAfter(double time) const {
    // An inner action whose first event after 0 is its end has no parts; otherwise returning the
    // current time makes secondsToNextEvent 0.
    const bool single = inner->nextEventAfter(0) + kTimeEpsilon >= inner->getDuration();
    return single ? duration : time;
}

void ActionEase::stop() {
    inner->stop();
    ActionInterval::stop();
}

}  // namespace engine
