#pragma once

#include <functional>
#include <string>

namespace engine {

// The device keyboard as an edit box sees it. A widget that takes focus calls `start` with its
// handler and `stop` when it lets go; the platform back end shows or hides the keyboard (SDL text
// input on desktop) and feeds what the player types back through the `deliver…` calls, on the
// main thread. Only one handler is active at a time: a second `start` replaces the first.
class TextInput {
public:
    struct Handler {
        std::function<void(const std::string& utf8)> onText;  // committed text, UTF-8
        std::function<void()> onBackspace;
        std::function<void()> onReturn;
    };

    static void start(Handler handler);
    static void stop();
    static bool isActive();

    // The back end's side: told when input starts or stops, and delivering what was typed.
    // Deliveries while no handler is active are dropped.
    static void setBackendToggle(std::function<void(bool active)> toggle);
    static void deliverText(const std::string& utf8);
    static void deliverBackspace();
    static void deliverReturn();
};

}  // namespace engine
