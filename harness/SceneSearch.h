#pragma once

#include <string>

#include "engine/scene/Node.h"

namespace harness {

// The first node of that name in the tree under `root` (itself included), searched depth first
// in child order; null when there is none or `root` is null.
engine::Node* findNamed(engine::Node* root, const std::string& name);

// The same, as the kind it must be (null when it is another).
template <typename Kind>
Kind* findNamedAs(engine::Node* root, const std::string& name) {
    return dynamic_cast<Kind*>(findNamed(root, name));
}

// The first node of that name in the running scene, or null.
engine::Node* findOnScreen(const std::string& name);

}  // namespace harness
