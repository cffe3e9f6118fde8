/*
 * Keeps the target pointer, which is set while an action runs and null otherwise.
 */
#include "engine/actions/Action.h"

namespace engine {

void Action::startWithTarget(Node* node) {
    target = node;
}

void Action::stop() {
    target = nullptr;
}

}  // namespace engine
