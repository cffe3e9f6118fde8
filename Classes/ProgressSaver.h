#pragma once

#include <functional>

// What must reach the store before the app may be ended without warning: the screen in play
// registers how to save its progress, and the application object runs it when the app goes to
// the background or quits. One registration at a time; a screen clears only its own, so a
// screen that leaves after the next one has come leaves that one's in place. Main thread only.
class ProgressSaver {
public:
    // `owner` identifies the registration; it is not used otherwise.
    static void setSaver(const void* owner, std::function<void()> saver);
    static void clearSaver(const void* owner);
    // Runs the registered saver, if any.
    static void saveNow();
};
