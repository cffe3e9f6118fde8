/*
 * Stores a callback and calls it when the action executes.
 */
#include "engine/actions/CallFunc.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> function) {
    return createAutoreleased<CallFunc>(std::move(function));
}

bool CallFunc::init(std::function<void()> callback) {
    function = std::move(callback);
    return true;
}

void CallFunc::execute() {
    // An empty function is accepted; the action then finishes without a call.
    if (function) {
        function();
    }
}

}  // namespace engine
