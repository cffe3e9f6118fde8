#pragma once

#include "engine/scene/Node.h"

namespace engine {

// The root of what the director shows. Anchored at its centre, which it ignores for
// positioning, and as large as the window (in design points) when created. The director holds
// one reference to the scene it runs, from `runWithScene` or `replaceScene` until it leaves.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
};

}  // namespace engine
