#pragma once

#include <cstdint>
#include <string>

#include "engine/math/Geometry.h"

namespace engine {

// One thing the player did, as the engine receives it: touches and the mouse pointer in design
// points, the back key,
// the app leaving and returning to the screen, and typed text for an active edit box. `frame` is
// the number of frames run before it arrived, so a replay delivers it at the same moment.
struct InputEvent {
    enum class Kind {
        TouchBegan,
        TouchMoved,
        TouchEnded,
        TouchCancelled,
        BackDown,
        BackUp,
        Background,
        Foreground,
        Text,
        Backspace,
        Return,
        MouseMoved,  // a mouse pointer with no button held
        MouseLeft,
    };

    std::uint64_t frame = 0;
    Kind kind = Kind::TouchBegan;
    int touchId = 0;
    Vec2 point;
    std::string text;

    bool operator==(const InputEvent& o) const {
        return frame == o.frame && kind == o.kind && touchId == o.touchId && point == o.point &&
               text == o.text;
    }
};

// Hands an event to the engine: touches and keys to the director's event dispatcher, typed text
// to the TextInput hook, going to the background and back to the application object (the store
// is flushed after the application's background handler). Main thread only.
void deliverInputEvent(const InputEvent& event);

}  // namespace engine
