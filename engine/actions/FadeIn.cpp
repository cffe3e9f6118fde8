/*
 * Builds fades that end at opacity 255, animated by FadeTo.
 */
#include "engine/actions/FadeIn.h"

namespace engine {

FadeIn* FadeIn::create(float duration) {
    return createAutoreleased<FadeIn>(duration);
}

}  // namespace engine
