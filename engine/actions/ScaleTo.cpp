/*
 * Interpolates both scale axes from the values read at each start to the end values.
 */
#include "engine/actions/ScaleTo.h"

#include "engine/scene/Node.h"

namespace engine {

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return createAutoreleased<ScaleTo>(duration, scaleX, scaleY);
}

bool ScaleTo::init(float duration, float scaleX, float scaleY) {
    endX = scaleX;
    endY = scaleY;
    return initWithDuration(duration);
}

// Reading the scale here, not in init, lets the action begin from whatever earlier actions left;
// ScaleBy also derives its end from these values.
void ScaleTo::startWithTarget(Node* node) {
    ActionInterval::startWithTarget(node);
    startX = node->getScaleX();
    startY = node->getScaleY();
}

void ScaleTo::update(float t) {
    if (t == 1) {
        target->setScale(endX, endY);
    } else {
        target->setScale(startX + (endX - startX) * t, startY + (endY - startY) * t);
    }
}

}  // namespace engine
