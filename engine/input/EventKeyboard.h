#pragma once

#include "engine/input/Event.h"

namespace engine {

// A key going down or up. The codes are stable numbers: KEY_BACK, the device's back key (the
// desktop maps Escape and Backspace to it), is 6, and game data may compare with that number.
class EventKeyboard : public Event {
public:
    enum class KeyCode {
        KEY_NONE = 0,
        KEY_BACK = 6,
        KEY_MENU = 15,
        KEY_ENTER = 35,
        KEY_SPACE = 59,
        KEY_LEFT_ARROW = 26,
        KEY_RIGHT_ARROW = 27,
        KEY_UP_ARROW = 28,
        KEY_DOWN_ARROW = 29,
        KEY_0 = 76,
        KEY_1,
        KEY_2,
        KEY_3,
        KEY_4,
        KEY_5,
        KEY_6,
        KEY_7,
        KEY_8,
        KEY_9,
        KEY_A = 124,
        KEY_B,
        KEY_C,
        KEY_D,
        KEY_E,
        KEY_F,
        KEY_G,
        KEY_H,
        KEY_I,
        KEY_J,
        KEY_K,
        KEY_L,
        KEY_M,
        KEY_N,
        KEY_O,
        KEY_P,
        KEY_Q,
        KEY_R,
        KEY_S,
        KEY_T,
        KEY_U,
        KEY_V,
        KEY_W,
        KEY_X,
        KEY_Y,
        KEY_Z,
    };

    EventKeyboard(KeyCode keyCode, bool pressed)
        : Event(Type::Keyboard), keyCode(keyCode), pressed(pressed) {}
    KeyCode getKeyCode() const { return keyCode; }
    bool isPressed() const { return pressed; }

private:
    KeyCode keyCode;
    bool pressed;
};

}  // namespace engine
