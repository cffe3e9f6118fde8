/*
 * Answers null for each timeline callback name, so classes without such callbacks need not
 * override it.
 */
#include "engine/scenefile/SelectorResolver.h"

namespace engine {

std::function<void(Node*)> SelectorResolver::onResolveCallFuncSelector(Ref*, const std::string&) {
    return nullptr;
}

}  // namespace engine
