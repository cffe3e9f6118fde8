#include "engine/base/AutoreleasePool.h"

#include <algorithm>

#include "engine/base/EngineThread.h"
#include "engine/base/Ref.h"

namespace engine {

AutoreleasePool& AutoreleasePool::getInstance() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::add(Ref* object) {
    objects.push_back(object);
}

void AutoreleasePool::drain() {
    checkEngineThread("AutoreleasePool::drain");
    // Releasing may destroy objects whose destructors autorelease others; those wait for the next
    // drain.
    std::vector<Ref*> draining;
    draining.swap(objects);
    for (Ref* object : draining) {
        object->release();
    }
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(objects.begin(), objects.end(), object) != objects.end();
}

}  // namespace engine
