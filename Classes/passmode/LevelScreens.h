#pragma once

#include <functional>

namespace engine {
class Scene;
}

namespace passmode {

// Where the level mode's dialogs lead when they leave a level: the level map, or a new level
// scene that plays the record's current level. The makers are the real screens by default;
// tests and tools put their own in place and take them back with `useDefaultMakers`. Main
// thread only.
class LevelScreens {
public:
    static constexpr int kLastLevel = 200;

    struct Makers {
        std::function<engine::Scene*()> levelMap;
        std::function<engine::Scene*()> level;
    };

    // Replaces the running scene by a new level map.
    static void showLevelMap();
    // Replaces the running scene by a new level scene for the current level.
    static void playCurrentLevel();
    // Moves the current level on by one and plays it; past the last level the map opens. When
    // the next level is the highest opened one and no life is left to start it with, the map
    // opens instead and the current level stays.
    static void playNextLevel();

    static void setMakers(Makers makers);
    static void useDefaultMakers();
};

}  // namespace passmode
