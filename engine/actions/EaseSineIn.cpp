/*
 * Eases progress as 1 - cos(t * pi / 2): half the time gives about 0.29.
 */
#include "engine/actions/EaseSineIn.h"

#include <cmath>

namespace engine {

EaseSineIn* EaseSineIn::create(ActionInterval* action) {
    return createAutoreleased<EaseSineIn>(action);
}

float EaseSineIn::ease(float t) const {
    return 1 - std::cos(t * 3.14159265358979323846f / 2);
}

}  // namespace engine
