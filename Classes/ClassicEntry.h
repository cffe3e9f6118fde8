#pragma once

namespace engine {
class Node;
}

// How the main menu and the classic dialogs reach the classic scene: the one place that knows
// its class, so the menus need not. Main thread only.
class ClassicEntry {
public:
    // Replaces the running scene with a new classic scene. With `resume` a saved run goes on
    // where it was left; without, the run starts at stage 0.
    static void startClassicScene(bool resume);
    // Whether `node` is the classic scene's layer, the parent of the dialogs it opens.
    static bool isClassicScene(const engine::Node* node);
    // Saves the run of the classic scene `node` and leaves it for the main menu.
    static void leaveClassicScene(engine::Node* node);
};
