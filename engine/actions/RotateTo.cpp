/*
 * Reuses RotateBy with an angle worked out at each start.
 */
#include "engine/actions/RotateTo.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

RotateTo* RotateTo::create(float duration, float degrees) {
    return createAutoreleased<RotateTo>(duration, degrees);
}

bool RotateTo::init(float duration, float degrees) {
    destination = degrees;
    return RotateBy::init(duration, 0);
}

void RotateTo::startWithTarget(Node* node) {
    RotateBy::startWithTarget(node);
    // The remainder lies within -180 to 180: from 350 to 10, -340 becomes 20.
    float difference = std::remainder(destination - startAngle, 360.0f);
    angle = difference;
    endAngle = destination;
}

}  // namespace engine
