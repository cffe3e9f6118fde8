#pragma once

namespace engine {
class Node;
}

namespace passmode {

// How the level map, its dialogs and the pause dialog reach the level scene without knowing its
// class: the one place that does. Main thread only.
class LevelEntry {
public:
    // Replaces the running scene with the level scene, which plays the record's current level.
    static void startLevelScene();
    // Whether `node` is the level scene's layer, the parent of the dialogs it opens.
    static bool isLevelScene(const engine::Node* node);
    // The level scene's own leave action (the pause dialog's exit over it).
    static void leaveLevelScene(engine::Node* node);
    // Replaces the running scene with the level map.
    static void startLevelMap();
};

}  // namespace passmode
