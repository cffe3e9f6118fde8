/*
 * Counts references and deletes the object at zero. The asserts catch use of a count already at
 * zero, in builds that have them.
 */
#include "engine/base/Ref.h"

#include <cassert>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/EngineThread.h"

namespace engine {

Ref::~Ref() = default;

void Ref::retain() {
    checkEngineThread("Ref::retain");
    assert(referenceCount > 0);
    ++referenceCount;
}

void Ref::release() {
    checkEngineThread("Ref::release");
    assert(referenceCount > 0);
    if (--referenceCount == 0) {
        delete this;
    }
}

Ref* Ref::autorelease() {
    checkEngineThread("Ref::autorelease");
    // The pool takes over a reference and adds none, so the count stays as it is until the drain.
    AutoreleasePool::getInstance().add(this);
    return this;
}

}  // namespace engine
