#pragma once

#include <functional>
#include <string>

#include "engine/math/Geometry.h"

namespace engine {

// What receives typed text while it holds the keyboard (an edit box).
class TextInputClient {
public:
    virtual ~TextInputClient() = default;
    virtual void insertText(const std::string& utf8) = 0;
    virtual void deleteBackward() = 0;
    // The return key.
    virtual void submit() = 0;
    // The keyboard was taken away (another client attached, or the back end closed it).
    virtual void inputDetached() = 0;
};

// The one keyboard of the process, between the widgets and the back end. A widget attaches to
// it when editing starts; the back end (the SDL window's text input, or a test typing headless)
// feeds it text, deletions and the return key, which go to the attached client. Clients are
// not owned and must detach before they die. Main thread only.
class TextInput {
public:
    // How the back end shows and hides its keyboard; `start` gets the world rectangle being
    // edited (for placing an input method's window). Either may be empty.
    struct Backend {
        std::function<void(const Rect& worldRect)> start;
        std::function<void()> stop;
    };
    static void setBackend(Backend backend);

    // Detaches the previous client (telling it) and starts the back end's text input.
    static void attach(TextInputClient* client, const Rect& worldRect);
    // Stops text input if `client` holds it; does not call `inputDetached`.
    static void detach(TextInputClient* client);
    static TextInputClient* getClient();
    static bool isActive() { return getClient() != nullptr; }

    // Entry points of the back end (and of tests); nothing happens without a client.
    static void insertText(const std::string& utf8);
    static void deleteBackward();
    static void submit();
    // The keyboard went away: the client is told and detached.
    static void close();
};

}  // namespace engine
