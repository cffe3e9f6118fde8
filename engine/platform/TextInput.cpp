/*
 * Keeps the current handler, the active flag and the back end's toggle in one shared state.
 * Starting and stopping tell the back end only when the flag really changes, and deliveries go to
 * whichever handler is current.
 */
#include "engine/platform/TextInput.h"

#include <utility>

namespace engine {

namespace {

struct State {
    bool active = false;
    TextInput::Handler handler;
    std::function<void(bool)> toggle;
};

State& state() {
    static State s;
    return s;
}

}  // namespace

// The state is complete before the toggle runs, so text delivered from inside it reaches the new
// handler.
void TextInput::start(Handler handler) {
    State& s = state();
    s.handler = std::move(handler);
    bool wasActive = std::exchange(s.active, true);
    if (!wasActive && s.toggle) {
        s.toggle(true);
    }
}

void TextInput::stop() {
    State& s = state();
    bool wasActive = std::exchange(s.active, false);
    s.handler = {};
    if (wasActive && s.toggle) {
        s.toggle(false);
    }
}

bool TextInput::isActive() {
    return state().active;
}

void TextInput::setBackendToggle(std::function<void(bool active)> toggle) {
    // Only stored, not called: a toggle set while input is active first hears of the next change.
    state().toggle = std::move(toggle);
}

void TextInput::deliverText(const std::string& utf8) {
    // A copy: the handler may stop input (and so drop itself) while it runs.
    Handler handler = state().handler;
    if (state().active && handler.onText) {
        handler.onText(utf8);
    }
}

void TextInput::deliverBackspace() {
    Handler handler = state().handler;
    if (state().active && handler.onBackspace) {
        handler.onBackspace();
    }
}

void TextInput::deliverReturn() {
    Handler handler = state().handler;
    if (state().active && handler.onReturn) {
        handler.onReturn();
    }
}

}  // namespace engine
