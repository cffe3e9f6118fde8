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
    inner->update(t >= 1 ? 1 : (t <= 0 ? 0 : ease(t)));
}

void ActionEase::stop() {
    inner->stop();
    ActionInterval::stop();
}

}  // namespace engine
