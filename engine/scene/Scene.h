#pragma once

#include "engine/scene/Node.h"

namespace engine {

// The root of what the director shows. Anchored at its centre, which it ignores for
// positioning, and as large as the window (in design points) when created.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
};

}  // namespace engine
