/*
 * Interpolates rotation from the angle read at each start.
 */
#include "engine/actions/RotateBy.h"

#include "engine/scene/Node.h"

namespace engine {

RotateBy* RotateBy::create(float duration, float degrees) {
    return createAutoreleased<RotateBy>(duration, degrees);
}

bool RotateBy::init(float duration, float degrees) {
    angle = degrees;
    return initWithDuration(duration);
}

void RotateBy::startWithTarget(Node* node) {
    ActionInterval::startWithTarget(node);
    startAngle = node->getRotation();
    endAngle = startAngle + angle;
}

void RotateBy::update(float t) {
    // At the end endAngle is used, not the sum, because RotateTo sets an endAngle that can differ
    // from it by whole turns.
    target->setRotation(t == 1 ? endAngle : startAngle + angle * t);
}

}  // namespace engine
