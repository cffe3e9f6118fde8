/*
 * Inverts the visibility the target has when the action executes, so running it twice restores it.
 */
#include "engine/actions/ToggleVisibility.h"

#include "engine/scene/Node.h"

namespace engine {

ToggleVisibility* ToggleVisibility::create() {
    return createAutoreleased<ToggleVisibility>();
}

void ToggleVisibility::execute() {
    target->setVisible(!target->isVisible());
}

}  // namespace engine
