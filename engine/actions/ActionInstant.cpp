/*
 * Turns steps and updates into one execute call per start.
 */
#include "engine/actions/ActionInstant.h"

namespace engine {

void ActionInstant::startWithTarget(Node* node) {
    FiniteTimeAction::startWithTarget(node);
    done = false;
}

void ActionInstant::step(double) {
    update(1);
}

void ActionInstant::update(float) {
    if (done) {
        return;
    }
    // Set before execute, so an update made from inside it does nothing.
    done = true;
    execute();
}

}  // namespace engine
