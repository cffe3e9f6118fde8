#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class Ref;

// The one pool, of the engine's thread (EngineThread.h). The director drains it after every frame;
// tests drain it between steps. Objects autoreleased while draining go into the next drain.
class AutoreleasePool {
public:
    static AutoreleasePool& getInstance();

    void add(Ref* object);
    // Releases every object added so far, once per time it was added.
    void drain();
    std::size_t size() const { return objects.size(); }
    bool contains(const Ref* object) const;

private:
    std::vector<Ref*> objects;
};

}  // namespace engine
