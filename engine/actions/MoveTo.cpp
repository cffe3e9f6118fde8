/*
 * Reuses MoveBy's interpolation, swapping its relative end for a fixed destination.
 */
#include "engine/actions/MoveTo.h"

#include "engine/scene/Node.h"

namespace engine {

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return createAutoreleased<MoveTo>(duration, position);
}

bool MoveTo::init(float duration, const Vec2& position) {
    destination = position;
    return MoveBy::init(duration, Vec2());
}

void MoveTo::startWithTarget(Node* node) {
    // Must run first: it records startPosition and sets an endPosition that is replaced below.
    MoveBy::startWithTarget(node);
    delta = destination - startPosition;
    endPosition = destination;
}

}  // namespace engine
