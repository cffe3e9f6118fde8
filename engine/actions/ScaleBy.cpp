/*
 * Reuses ScaleTo's interpolation with an end scale worked out at each start.
 */
#include "engine/actions/ScaleBy.h"

namespace engine {

ScaleBy* ScaleBy::create(float duration, float factor) {
    return create(duration, factor, factor);
}

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    return createAutoreleased<ScaleBy>(duration, factorX, factorY);
}

bool ScaleBy::init(float duration, float x, float y) {
    factorX = x;
    factorY = y;
    return ScaleTo::init(duration, 1, 1);
}

void ScaleBy::startWithTarget(Node* node) {
    // Must run first to record the start scale; with 2 and a factor of 1.5 the end is 3.
    ScaleTo::startWithTarget(node);
    endX = startX * factorX;
    endY = startY * factorY;
}

}  // namespace engine
