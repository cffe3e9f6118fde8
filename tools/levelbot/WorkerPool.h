#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/levelbot/LevelBot.h"

// Runs plays in worker processes, each with its own headless game (the harness runs one game
// per process), taking the next play from a shared counter as it finishes one. The results go
// into memory the workers share with the caller, in request order; a worker that dies leaves its
// play `NotPlayed`.
namespace levelbot {

struct PoolOptions {
    int workers = 1;  // 1 plays in this process
    std::string resources;
    std::uint32_t gameSeed = 1;
    // Play the requests again and again (new play numbers each round) until this many seconds
    // have passed; 0 plays them once.
    double loopSeconds = 0;
};

std::vector<PlayResult> runPlays(const std::vector<PlayRequest>& requests,
                                 const PoolOptions& options);

}  // namespace levelbot
