#pragma once

#include "engine/math/Geometry.h"

namespace engine {

class Node;

// Hit tests shared by the widgets that take touches.

// The node and every ancestor are visible: only such a node may take a touch.
bool isShownInTree(const Node* node);
// The world point falls inside the node's content rectangle (edges included).
bool containsWorldPoint(const Node* node, const Vec2& worldPoint);

}  // namespace engine
