/*
 * Turns one input event into a call on the part of the engine that takes it. The kind decides
 * which fields are read: touches use the id and the point, a pointer move only the point, text
 * only the string, and the other kinds none. The event's frame is not looked at here, so the
 * caller must deliver it at the right moment. Both back kinds send the same key code and differ
 * only in the pressed flag.
 */
#include "engine/session/InputEvent.h"

#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/platform/TextInput.h"
#include "engine/store/UserDefault.h"

namespace engine {

void deliverInputEvent(const InputEvent& event) {
    EventDispatcher& dispatcher = Director::getInstance().getEventDispatcher();
    Application* app = Application::getInstance();
    switch (event.kind) {
        case InputEvent::Kind::TouchBegan:
            dispatcher.dispatchTouchBegan(event.touchId, event.point);
            break;
        case InputEvent::Kind::TouchMoved:
            dispatcher.dispatchTouchMoved(event.touchId, event.point);
            break;
        case InputEvent::Kind::TouchEnded:
            dispatcher.dispatchTouchEnded(event.touchId, event.point);
            break;
        case InputEvent::Kind::TouchCancelled:
            dispatcher.dispatchTouchCancelled(event.touchId, event.point);
            break;
        case InputEvent::Kind::BackDown:
            dispatcher.dispatchKey(EventKeyboard::KeyCode::KEY_BACK, true);
            break;
        case InputEvent::Kind::BackUp:
            dispatcher.dispatchKey(EventKeyboard::KeyCode::KEY_BACK, false);
            break;
        case InputEvent::Kind::Background:
            // There may be no application object, so its handler is optional here.
            if (app) {
                app->applicationDidEnterBackground();
            }
            // Stands outside the null test, so the store is flushed even without an application
            // object.
            UserDefault::getInstance().flush();
            break;
        case InputEvent::Kind::Foreground:
            if (app) {
                app->applicationWillEnterForeground();
            }
            break;
        case InputEvent::Kind::Text:
            TextInput::deliverText(event.text);
            break;
        case InputEvent::Kind::Backspace:
            TextInput::deliverBackspace();
            break;
        case InputEvent::Kind::Return:
            TextInput::deliverReturn();
            break;
        case InputEvent::Kind::MouseMoved:
            dispatcher.dispatchMouseMove(event.point);
            break;
        case InputEvent::Kind::MouseLeft:
            dispatcher.dispatchMouseLeave();
            break;
    }
}

}  // namespace engine
