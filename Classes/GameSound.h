#pragma once

#include <string>

// The game's sound effects: heard only while the player's "sound" setting is on. Main thread
// only.
class GameSound {
public:
    static void playEffect(const std::string& file);
};
