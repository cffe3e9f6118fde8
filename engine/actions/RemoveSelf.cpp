/*
 * Detaches the target from its parent on execution, passing on the cleanup choice that init
 * stored.
 */
#include "engine/actions/RemoveSelf.h"

#include "engine/scene/Node.h"

namespace engine {

RemoveSelf* RemoveSelf::create(bool cleanup) {
    return createAutoreleased<RemoveSelf>(cleanup);
}

bool RemoveSelf::init(bool withCleanup) {
    cleanup = withCleanup;
    return true;
}

void RemoveSelf::execute() {
    target->removeFromParentAndCleanup(cleanup);
}

}  // namespace engine
