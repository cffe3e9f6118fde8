#pragma once

#include <cstdint>

#include "tools/levelbot/PlayResult.h"
#include "tools/levelbot/Players.h"

namespace harness {
class SceneDriver;
}

// Plays levels through the real level scene: it starts the level as the game does, taps the
// cell its player picks with a finger on the screen whenever the board is still, and between
// taps skips from event to event (`SceneDriver::stepToNextEvent`) rather than frame by frame.
// Needs a launched `harness::HeadlessGame` and a `BotRandom`; main thread.
namespace levelbot {

struct PlayRequest {
    int level = 1;
    PlayerKind player = PlayerKind::Greedy;
    int play = 0;
    std::uint64_t runSeed = 1;
    // Stop as soon as the targets are met (measuring the moves a level needs) instead of
    // playing the level to its end.
    bool stopWhenMet = false;
    // Play with twice the level's moves and ten more, so nearly every play can meet its targets.
    bool generousMoves = false;
    // Step frame by frame instead of skipping to the next event (to compare the two).
    bool frameByFrame = false;
};

class LevelBot {
public:
    LevelBot(harness::SceneDriver& driver, BotRandom& random);
    PlayResult play(const PlayRequest& request);

private:
    int choose(PlayerKind player, const passmode::LevelBoard& board);

    harness::SceneDriver& driver;
    BotRandom& random;
    SearchPlayer search;
};

}  // namespace levelbot
