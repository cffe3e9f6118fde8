#pragma once

#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/math/Geometry.h"

namespace engine {

class Node;
class Touch;

// What the widgets that take touches share: their hit tests and the listener that hands one
// touch at a time to the widget's own phase methods. Main thread only.

// The node and every ancestor are visible: only such a node may take a touch.
bool isShownInTree(const Node* node);
// The world point falls inside the node's content rectangle (edges included).
bool containsWorldPoint(const Node* node, const Vec2& worldPoint);

// Registers `listener` for `owner` at the owner's scene-graph priority, swallowing the touches
// it takes. The dispatcher keeps the listener and drops it with the owner.
void addSwallowingTouchListener(Node* owner, EventListenerTouchOneByOne* listener);

// A swallowing listener for `owner` whose phases are the owner's methods: `began` decides whether
// the owner takes a touch, the other three hear only the touch it took. The listener calls the
// owner without a counted reference, which is safe because it goes with the owner.
template <typename Owner>
EventListenerTouchOneByOne* trackTouches(Owner* owner, bool (Owner::*began)(Touch*),
                                         void (Owner::*moved)(Touch*), void (Owner::*ended)(Touch*),
                                         void (Owner::*cancelled)()) {
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [owner, began](Touch* touch, Event*) {
        return (owner->*began)(touch);
    };
    listener->onTouchMoved = [owner, moved](Touch* touch, Event*) { (owner->*moved)(touch); };
    listener->onTouchEnded = [owner, ended](Touch* touch, Event*) { (owner->*ended)(touch); };
    listener->onTouchCancelled = [owner, cancelled](Touch*, Event*) { (owner->*cancelled)(); };
    addSwallowingTouchListener(owner, listener);
    return listener;
}

}  // namespace engine
