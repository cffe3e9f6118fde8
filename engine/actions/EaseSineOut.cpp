/*
 * Eases progress as sin(t * pi / 2): half the time gives about 0.71.
 */
#include "engine/actions/EaseSineOut.h"

#include <cmath>

namespace engine {

EaseSineOut* EaseSineOut::create(ActionInterval* action) {
    return createAutoreleased<EaseSineOut>(action);
}

float EaseSineOut::ease(float t) const {
    return std::sin(t * 3.14159265358979323846f / 2);
}

}  // namespace engine
