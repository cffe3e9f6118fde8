#include "engine/actions/MoveBy.h"

#include "engine/scene/Node.h"

namespace engine {

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    return createAutoreleased<MoveBy>(duration, delta);
}

bool MoveBy::init(float duration, const Vec2& distance) {
    delta = distance;
    return initWithDuration(duration);
}

void MoveBy::startWithTarget(Node* node) {
    ActionInterval::startWithTarget(node);
    startPosition = node->getPosition();
    endPosition = startPosition + delta;
}

void MoveBy::update(float t) {
    // The end is set, not computed from t, so the node lands exactly where it was sent.
    target->setPosition(t == 1 ? endPosition : startPosition + (endPosition - startPosition) * t);
}

}  // namespace engine
