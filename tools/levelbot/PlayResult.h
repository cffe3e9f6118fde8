#pragma once

#include <cstdint>

// What one play of a level came to. Plain data, so worker processes can write it into memory
// they share with the parent.
namespace levelbot {

enum class Ending : std::int8_t {
    NotPlayed = 0,
    Won,
    OutOfMoves,  // the moves ran out with a target unmet
    NoMoves,     // the board kept having no group after its reshuffles
    Stalled,     // the level neither ended nor took a tap for too long
    NotStarted,  // the level scene could not be made
};

struct PlayResult {
    std::int16_t level = 0;
    std::int8_t player = 0;
    Ending ending = Ending::NotPlayed;
    std::int16_t play = 0;
    std::int16_t moves = 0;      // the level's moves
    std::int16_t movesUsed = 0;  // taps until the targets were met (or until the end)
    std::int16_t movesLeft = 0;  // moves left when the targets were met
    std::int16_t reshuffles = 0;
    std::int32_t unmetTarget = 0;  // the type of the first target left unmet, 0 for none
    std::int32_t score = 0;        // at the end, bonus included
    float seconds = 0;             // wall time of the play
    std::uint32_t steps = 0;       // fast-forward steps the play took
};

}  // namespace levelbot
