#pragma once

#include <cstdint>
#include <vector>

namespace harness {
class SceneDriver;
}

// A simple player of the classic mode: whenever the board is still, it taps the largest group;
// after a lost stage it continues while it has the coins and otherwise gives up and starts a
// new run from the main menu. It plays through the harness's touches like a person would.
class ClassicBot {
public:
    // One stage from its set-up to its verdict.
    struct StageResult {
        int stage = 0;  // 0-based
        bool cleared = false;
        int points = 0;            // the run's score gained in the stage, bonus included
        std::uint64_t frames = 0;  // engine frames from set-up to verdict
        double seconds = 0;        // wall time spent running those frames
    };

    explicit ClassicBot(harness::SceneDriver& driver) : driver(driver) {}

    // Plays until `count` stages have ended (or `frameLimit` frames have run) and answers them.
    std::vector<StageResult> play(int count, std::uint64_t frameLimit = 2000000);
    // One frame: the bot's move if there is one, then the frame. Answers whether it tapped.
    bool playFrame();

    // The cell index of the largest group on the board (the first one found of that size,
    // rows bottom up), or -1 when no group of two or more is left.
    static int largestGroupCell();

private:
    harness::SceneDriver& driver;
};
