/*
 * Builds fades that end at opacity 0, animated by FadeTo.
 */
#include "engine/actions/FadeOut.h"

namespace engine {

FadeOut* FadeOut::create(float duration) {
    return createAutoreleased<FadeOut>(duration);
}

}  // namespace engine
