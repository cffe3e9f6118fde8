/*
 * Sizes a node to the window and routes key events to two overridable methods through a listener
 * that exists only while the keyboard is enabled.
 */
#include "engine/scene/Layer.h"

#include <utility>

#include "engine/director/Director.h"
#include "engine/input/EventListenerKeyboard.h"

namespace engine {

Layer* Layer::create() {
    return createAutoreleased<Layer>();
}

bool Layer::init() {
    if (!Node::init()) {
        return false;
    }
    fillWindow();
    return true;
}

void Layer::setKeyboardEnabled(bool enabled) {
    EventDispatcher& dispatcher = Director::getInstance().getEventDispatcher();
    if (!enabled && keyboardListener) {
        // The member is nulled as the listener is handed over, so enabling again creates a new
        // one.
        dispatcher.removeEventListener(std::exchange(keyboardListener, nullptr));
    } else if (enabled && !keyboardListener) {
        keyboardListener = EventListenerKeyboard::create();
        // The lambda calls a virtual method, so a subclass's override hears the key without
        // registering anything.
        keyboardListener->onKeyPressed = [this](EventKeyboard::KeyCode code, Event* event) {
            onKeyPressed(code, event);
        };
        keyboardListener->onKeyReleased = [this](EventKeyboard::KeyCode code, Event* event) {
            onKeyReleased(code, event);
        };
        dispatcher.addEventListenerWithSceneGraphPriority(keyboardListener, this);
    }
}

void Layer::onKeyPressed(EventKeyboard::KeyCode, Event*) {}

void Layer::onKeyReleased(EventKeyboard::KeyCode, Event*) {}

}  // namespace engine
