#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/math/Geometry.h"

namespace engine {

// Moves the target by a distance from where it stands when the action starts.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    bool init(float duration, const Vec2& delta);

    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 delta;
    Vec2 startPosition;
    Vec2 endPosition;
};

}  // namespace engine
