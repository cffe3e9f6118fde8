/*
 * Keeps the registered input listeners and routes touches, keys and mouse moves to them. Each
 * dispatch takes a snapshot of the listeners of one type from a cached sorted list, which is
 * rebuilt when registrations, the node tree or the running scene have changed. Just before each
 * call the listener is checked again, because an earlier handler may have removed, disabled or
 * hidden it. A touch also gets an entry in a table by id, listing the listeners that took it, and
 * its later phases go to those alone.
 */
#include "engine/input/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/EventTouch.h"
#include "engine/input/Touch.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

// Walks up to the root, since one hidden ancestor hides the whole branch.
bool isShownOnScreen(const Node* node) {
    for (; node; node = node->getParent()) {
        if (!node->isVisible()) {
            return false;
        }
    }
    return true;
}

// Numbers every node holding a listener in drawing order: the order `Node::visit` draws in.
void numberInDrawingOrder(const Node* node, const std::unordered_set<const Node*>& wanted,
                          std::unordered_map<const Node*, std::size_t>& order) {
    // The first loop stops at the first child whose z-order is not negative, so it relies on the
    // children being sorted by z-order. With children at -1, 0 and 2, all holding listeners, the
    // numbers are 0 for the first, 1 for the node itself, then 2 and 3.
    const auto& children = node->getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        numberInDrawingOrder(children[i], wanted, order);
    }
    if (wanted.count(node)) {
        order.emplace(node, order.size());
    }
    for (; i < children.size(); ++i) {
        numberInDrawingOrder(children[i], wanted, order);
    }
}

}  // namespace

EventDispatcher::~EventDispatcher() {
    removeAllEventListeners();
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!node) {
        logError("EventDispatcher::addEventListenerWithSceneGraphPriority: null node");
        return;
    }
    addListener(listener, node, 0);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    if (priority == 0) {
        logError("EventDispatcher::addEventListenerWithFixedPriority: priority 0 is reserved");
        return;
    }
    addListener(listener, nullptr, priority);
}

// Both public ways of adding end here: a node comes with priority 0, a fixed priority with a null
// node. Later code tells the two kinds apart by the node alone.
bool EventDispatcher::addListener(EventListener* listener, Node* node, int priority) {
    if (!listener || listener->registered) {
        logError("EventDispatcher: %s",
                 listener ? "the listener is already registered" : "null listener");
        return false;
    }
    // This reference is given back in `unregister`, so every path out of `listeners` has to go
    // through there.
    listener->retain();
    listener->registered = true;
    listener->node = node;
    listener->fixedPriority = priority;
    // The serial settles ties when sorting, as `std::sort` does not keep equal elements in order.
    listener->serial = nextSerial++;
    listeners.push_back(listener);
    if (node) {
        nodesWithListeners.insert(node);
    }
    sortedValid = false;
    return true;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (listener && listener->registered) {
        unregister(listener);
    }
}

void EventDispatcher::removeEventListenersForTarget(const Node* node) {
    // A quick way out for nodes without listeners, sparing a walk over the whole list.
    if (!nodesWithListeners.count(node)) {
        return;
    }
    // Collected first, because `unregister` erases from the list that is being walked.
    std::vector<EventListener*> leaving;
    for (EventListener* listener : listeners) {
        if (listener->node == node) {
            leaving.push_back(listener);
        }
    }
    for (EventListener* listener : leaving) {
        unregister(listener);
    }
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<EventListener*> leaving = listeners;
    for (EventListener* listener : leaving) {
        unregister(listener);
    }
    // Touches in progress are dropped without a cancellation; later moves and ends for their ids
    // find no entry and do nothing.
    activeTouches.clear();
}

// The listener must be registered: `erase` needs an element that `find` has found.
void EventDispatcher::unregister(EventListener* listener) {
    listeners.erase(std::find(listeners.begin(), listeners.end(), listener));
    const Node* node = listener->node;
    // The node leaves the set only with its last listener; the others still need its place in the
    // drawing order.
    if (node && std::none_of(listeners.begin(), listeners.end(),
                             [node](const EventListener* other) { return other->node == node; })) {
        nodesWithListeners.erase(node);
    }
    // A dispatch already under way may still hold this listener in its snapshot; the cleared flag
    // makes `canReceive` refuse it.
    listener->registered = false;
    listener->node = nullptr;
    // `sorted` holds plain pointers, so it must be rebuilt before its next use, or it could lead
    // to a destroyed listener.
    sortedValid = false;
    // Comes last, since it may destroy the listener.
    listener->release();
}

void EventDispatcher::sortListeners() {
    std::unordered_map<const Node*, std::size_t> drawingOrder;
    const Scene* scene = Director::getInstance().getRunningScene();
    if (scene && !nodesWithListeners.empty()) {
        numberInDrawingOrder(scene, nodesWithListeners, drawingOrder);
    }
    sorted.clear();
    for (EventListener* listener : listeners) {
        // Nodes outside the running scene are not running, so they could receive nothing.
        if (!listener->node || drawingOrder.count(listener->node)) {
            sorted.push_back(listener);
        }
    }
    // Bands put negative priorities first, nodes second and positive priorities third: -5, a
    // node's listener and 3 fall into 0, 1 and 2.
    auto band = [](const EventListener* l) { return l->node ? 1 : (l->fixedPriority < 0 ? 0 : 2); };
    std::sort(sorted.begin(), sorted.end(), [&](const EventListener* x, const EventListener* y) {
        if (band(x) != band(y)) {
            return band(x) < band(y);
        }
        if (x->node && x->node != y->node) {
            return drawingOrder[x->node] > drawingOrder[y->node];  // drawn last, asked first
        }
        if (!x->node && x->fixedPriority != y->fixedPriority) {
            return x->fixedPriority < y->fixedPriority;
        }
        return x->serial < y->serial;
    });
    sortedValid = true;
    // These two stamps let `orderedListeners` notice a changed tree or scene, neither of which
    // clears `sortedValid`.
    sortedTreeRevision = Node::getTreeRevision();
    sortedScene = scene;
}

std::vector<RefPtr<EventListener>> EventDispatcher::orderedListeners(EventListener::Type type) {
    if (!sortedValid || sortedTreeRevision != Node::getTreeRevision() ||
        sortedScene != Director::getInstance().getRunningScene()) {
        sortListeners();
    }
    // The snapshot holds references, so a listener removed by a handler stays alive until the
    // dispatch ends, and one added meanwhile is not in it. Filtering by type is what lets the
    // callers cast to the concrete listener class.
    std::vector<RefPtr<EventListener>> result;
    result.reserve(sorted.size());
    for (EventListener* listener : sorted) {
        if (listener->type == type) {
            result.emplace_back(listener);
        }
    }
    return result;
}

bool EventDispatcher::canReceive(const EventListener& listener) const {
    if (!listener.registered || !listener.enabled) {
        return false;
    }
    return !listener.node || (listener.node->isRunning() && isShownOnScreen(listener.node));
}

void EventDispatcher::dispatchTouchBegan(int id, const Vec2& location) {
    if (activeTouches.count(id)) {
        // The back end lost the end of the previous touch with this id.
        finishTouch(id, location, true);
    }
    auto* created = new Touch(id, location);
    RefPtr<Touch> touch(created);
    // The `RefPtr` has taken its own reference, so the one from `new` is given up here.
    created->release();
    // Entered before any handler runs, so a handler that ends or cancels this id finds the touch.
    activeTouches[id].touch = touch;

    EventTouch event(EventTouch::EventCode::Began);
    for (auto& listener : orderedListeners(EventListener::Type::TouchOneByOne)) {
        auto* touchListener = static_cast<EventListenerTouchOneByOne*>(listener.get());
        if (!canReceive(*touchListener) || !touchListener->onTouchBegan) {
            continue;
        }
        event.setCurrentTarget(touchListener->node);
        // The handler may remove the node from the scene; this keeps it alive until the call is
        // over.
        RefPtr<Node> keepNode(touchListener->node);
        if (!touchListener->onTouchBegan(touch.get(), &event)) {
            continue;
        }
        auto active = activeTouches.find(id);
        // Looked up afresh after each handler. The touch is compared as well as the id, because a
        // handler may have ended this touch and begun another with the same id.
        if (active == activeTouches.end() || active->second.touch != touch) {
            return;  // a handler ended this touch itself
        }
        // A listener that removed itself while taking the touch is not made an owner, yet it can
        // still swallow the touch.
        if (touchListener->registered) {
            active->second.owners.emplace_back(touchListener);
        }
        if (touchListener->isSwallowTouches() || event.isStopped()) {
            break;
        }
    }
    // A touch nobody took leaves the table, so its moves and its end return at once.
    auto active = activeTouches.find(id);
    if (active != activeTouches.end() && active->second.touch == touch &&
        active->second.owners.empty()) {
        activeTouches.erase(active);
    }
}

void EventDispatcher::dispatchTouchMoved(int id, const Vec2& location) {
    auto active = activeTouches.find(id);
    if (active == activeTouches.end()) {
        return;
    }
    // Copies: a handler may end the touch or start another under the same id.
    RefPtr<Touch> touch = active->second.touch;
    auto owners = active->second.owners;
    touch->moveTo(location);
    tellOwners(owners, touch.get(), EventTouch::EventCode::Moved);
}

void EventDispatcher::dispatchTouchEnded(int id, const Vec2& location) {
    finishTouch(id, location, false);
}

void EventDispatcher::dispatchTouchCancelled(int id, const Vec2& location) {
    finishTouch(id, location, true);
}

void EventDispatcher::finishTouch(int id, const Vec2& location, bool cancelled) {
    auto active = activeTouches.find(id);
    if (active == activeTouches.end()) {
        return;
    }
    // Out of the table first, so a handler may start a new touch with the same id.
    ActiveTouch finished = std::move(active->second);
    activeTouches.erase(active);
    // Moves the touch to its last location before the owners are told, so they read the final
    // position and delta.
    finished.touch->moveTo(location);
    tellOwners(finished.owners, finished.touch.get(),
               cancelled ? EventTouch::EventCode::Cancelled : EventTouch::EventCode::Ended);
}

void EventDispatcher::tellOwners(const std::vector<RefPtr<EventListenerTouchOneByOne>>& owners,
                                 Touch* touch, EventTouch::EventCode code) {
    EventTouch event(code);
    for (const auto& owner : owners) {
        // A reference into the listener, not a copy; `owners` keeps the listener alive while the
        // handler runs.
        const auto& handler = code == EventTouch::EventCode::Moved       ? owner->onTouchMoved
                              : code == EventTouch::EventCode::Cancelled ? owner->onTouchCancelled
                                                                         : owner->onTouchEnded;
        // An owner that has been disabled, hidden or removed since it took the touch is passed
        // over, even for the end or cancellation.
        if (canReceive(*owner) && handler) {
            event.setCurrentTarget(owner->node);
            RefPtr<Node> keepNode(owner->node);
            handler(touch, &event);
            if (event.isStopped()) {
                break;
            }
        }
    }
}

void EventDispatcher::dispatchKey(EventKeyboard::KeyCode keyCode, bool pressed) {
    EventKeyboard event(keyCode, pressed);
    for (auto& listener : orderedListeners(EventListener::Type::Keyboard)) {
        auto* keyListener = static_cast<EventListenerKeyboard*>(listener.get());
        // A release is not tied to the listener that heard the press: both directions go through
        // the full dispatch order.
        const auto& handler = pressed ? keyListener->onKeyPressed : keyListener->onKeyReleased;
        if (!canReceive(*keyListener) || !handler) {
            continue;
        }
        event.setCurrentTarget(keyListener->node);
        RefPtr<Node> keepNode(keyListener->node);
        handler(keyCode, &event);
        if (event.isStopped()) {
            break;
        }
    }
}

// Mouse handlers get no event object, so none of them can stop the others from hearing the move.
void EventDispatcher::dispatchMouseMove(const Vec2& location) {
    for (auto& listener : orderedListeners(EventListener::Type::Mouse)) {
        auto* mouse = static_cast<EventListenerMouse*>(listener.get());
        if (canReceive(*mouse) && mouse->onMouseMove) {
            RefPtr<Node> keepNode(mouse->node);
            mouse->onMouseMove(location);
        }
    }
}

void EventDispatcher::dispatchMouseLeave() {
    for (auto& listener : orderedListeners(EventListener::Type::Mouse)) {
        auto* mouse = static_cast<EventListenerMouse*>(listener.get());
        if (canReceive(*mouse) && mouse->onMouseLeave) {
            RefPtr<Node> keepNode(mouse->node);
            mouse->onMouseLeave();
        }
    }
}

}  // namespace engine
