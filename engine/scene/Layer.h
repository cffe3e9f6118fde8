#pragma once

#include "engine/scene/Node.h"

namespace engine {

// A full-screen container: anchored at its centre, which it ignores for positioning, and as
// large as the window (in design points) when created.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
};

}  // namespace engine
