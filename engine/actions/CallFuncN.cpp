/*
 * Stores a callback and passes it the action's target on execution.
 */
#include "engine/actions/CallFuncN.h"

namespace engine {

CallFuncN* CallFuncN::create(std::function<void(Node*)> function) {
    return createAutoreleased<CallFuncN>(std::move(function));
}

bool CallFuncN::init(std::function<void(Node*)> callback) {
    function = std::move(callback);
    return true;
}

void CallFuncN::execute() {
    // With an empty function the action still counts as done.
    if (function) {
        function(target);
    }
}

}  // namespace engine
