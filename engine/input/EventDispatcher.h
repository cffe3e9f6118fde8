#pragma once

#include <map>
#include <unordered_set>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/input/EventKeyboard.h"
#include "engine/input/EventListener.h"
#include "engine/input/EventListenerMouse.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/EventTouch.h"
#include "engine/input/Touch.h"
#include "engine/math/Geometry.h"

namespace engine {

class Node;
class Scene;

// Delivers touches, keys and mouse moves to listeners, owned by the director. Order: fixed
// priorities below 0 (ascending), then scene-graph listeners from the node drawn on top downwards,
// then fixed priorities above 0 (ascending); equal places keep registration order. Listeners of
// nodes that are not running, or hidden themselves or through an ancestor, receive nothing.
// Listeners may be added and removed from inside handlers: a removed one hears nothing more, an
// added one waits for the next event. Main thread only.
class EventDispatcher {
public:
    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;
    ~EventDispatcher();

    // The node is not owned; its listeners go when it dies.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // Priority 0 belongs to the scene graph and is refused.
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(const Node* node);
    void removeAllEventListeners();

    // Entry points of the back end, in design points (see Director::convertFramePixelsToDesign).
    void dispatchTouchBegan(int id, const Vec2& location);
    void dispatchTouchMoved(int id, const Vec2& location);
    void dispatchTouchEnded(int id, const Vec2& location);
    void dispatchTouchCancelled(int id, const Vec2& location);
    void dispatchKey(EventKeyboard::KeyCode keyCode, bool pressed);
    // A mouse pointer moving with no button held, and its leaving the screen.
    void dispatchMouseMove(const Vec2& location);
    void dispatchMouseLeave();

    // Touches whose began was dispatched and whose end was not.
    std::size_t getActiveTouchCount() const { return activeTouches.size(); }

private:
    struct ActiveTouch {
        RefPtr<Touch> touch;
        std::vector<RefPtr<EventListenerTouchOneByOne>> owners;
    };

    bool addListener(EventListener* listener, Node* node, int priority);
    void unregister(EventListener* listener);
    // The listeners of that type in dispatch order, held for the duration of one dispatch.
    std::vector<RefPtr<EventListener>> orderedListeners(EventListener::Type type);
    void sortListeners();
    bool canReceive(const EventListener& listener) const;
    void finishTouch(int id, const Vec2& location, bool cancelled);
    // Moves, ends and cancellations go to the listeners that took the touch, in the order they
    // took it, until one stops the event.
    void tellOwners(const std::vector<RefPtr<EventListenerTouchOneByOne>>& owners, Touch* touch,
                    EventTouch::EventCode code);

    std::vector<EventListener*> listeners;  // retained, in registration order
    std::unordered_set<const Node*> nodesWithListeners;
    std::vector<EventListener*> sorted;
    bool sortedValid = false;
    unsigned sortedTreeRevision = 0;
    const Scene* sortedScene = nullptr;
    unsigned nextSerial = 0;
    std::map<int, ActiveTouch> activeTouches;
};

}  // namespace engine
