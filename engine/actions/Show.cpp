/*
 * Turns the target's visibility on when the instant action executes.
 */
#include "engine/actions/Show.h"

#include "engine/scene/Node.h"

namespace engine {

Show* Show::create() {
    return createAutoreleased<Show>();
}

void Show::execute() {
    target->setVisible(true);
}

}  // namespace engine
