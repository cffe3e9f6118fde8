/*
 * Answers whether a node can be seen and hit, and registers listeners tied to a node's place in
 * the scene graph.
 */
#include "engine/widgets/TouchHit.h"

#include "engine/director/Director.h"
#include "engine/scene/Node.h"

namespace engine {

bool isShownInTree(const Node* node) {
    for (; node; node = node->getParent()) {
        if (!node->isVisible()) {
            return false;
        }
    }
    return true;
}

bool containsWorldPoint(const Node* node, const Vec2& worldPoint) {
    // In the node's own space its rectangle starts at (0, 0), so position and scale need no
    // handling here.
    const Vec2 local = node->convertToNodeSpace(worldPoint);
    return Rect(Vec2(), node->getContentSize()).containsPoint(local);
}

void addSwallowingTouchListener(Node* owner, EventListenerTouchOneByOne* listener) {
    listener->setSwallowTouches(true);
    Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener,
                                                                                        owner);
}

}  // namespace engine
