/*
 * Turns the target's visibility off when the instant action executes.
 */
#include "engine/actions/Hide.h"

#include "engine/scene/Node.h"

namespace engine {

Hide* Hide::create() {
    return createAutoreleased<Hide>();
}

void Hide::execute() {
    target->setVisible(false);
}

}  // namespace engine
