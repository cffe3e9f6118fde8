/*
 * Checks, retains and finally releases the parts of a compound action.
 */
#include "engine/actions/ActionGroup.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

ActionGroup::~ActionGroup() {
    for (FiniteTimeAction* action : parts) {
        action->release();
    }
}

bool ActionGroup::initParts(const char* className, const std::vector<FiniteTimeAction*>& actions) {
    // The whole list is checked before anything is retained, so a refused list leaves no parts
    // behind.
    if (actions.empty() || std::find(actions.begin(), actions.end(), nullptr) != actions.end()) {
        logError("%s::create: %s", className, actions.empty() ? "no actions" : "a null action");
        return false;
    }
    for (FiniteTimeAction* action : actions) {
        // An action listed twice is retained twice, matching the destructor's release per slot.
        action->retain();
        parts.push_back(action);
    }
    return true;
}

}  // namespace engine
