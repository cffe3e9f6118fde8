#pragma once

#include "engine/base/Ref.h"
#include "engine/math/Geometry.h"

namespace engine {

// One finger on the screen, from its touch-began to its end or cancellation. Locations are in
// design points (origin lower left). The event dispatcher owns it; handlers may retain it.
class Touch : public Ref {
public:
    Touch(int id, const Vec2& location)
        : id(id), start(location), previous(location), current(location) {}

    int getId() const { return id; }
    const Vec2& getLocation() const { return current; }
    const Vec2& getPreviousLocation() const { return previous; }
    const Vec2& getStartLocation() const { return start; }
    Vec2 getDelta() const { return current - previous; }

    // Called by the dispatcher as the finger moves.
    void moveTo(const Vec2& location) {
        previous = current;
        current = location;
    }

private:
    int id;
    Vec2 start;
    Vec2 previous;
    Vec2 current;
};

}  // namespace engine
