#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/session/InputEvent.h"

namespace engine {

// A recorded run: the wall clock and random seed it started with, how many frames it ran and
// every input event with its frame. Stored as text, one line each, so a recording can be read and
// written by hand:
//
//     jellyrun-input 1
//     clock 1700000000.5
//     seed 7
//     frames 240
//     12 began 0 160 240        frame, kind, touch id, x, y in design points
//     14 ended 0 160 240
//     30 back down              also: back up, background, foreground, backspace, return
//     31 text caf%C3%A9         UTF-8, bytes outside printable ASCII as %XX
//     40 pointer 150 200        a mouse pointer with no button held, x, y; "pointer-out" leaves
class InputRecording {
public:
    // What a recording may hold. Frames: 1 to kMaxFrames (over 19 days at 60 a second). The
    // clock: seconds since 1970, late enough that the clock plus the run still fits the 32 bits
    // the game keeps times in. Touches: within kFarthestPoint design points of the origin.
    static constexpr std::uint64_t kMaxFrames = 100'000'000;
    static constexpr double kLatestClock = 2147483647.0 - kMaxFrames / 60.0;
    static constexpr float kFarthestPoint = 100000.0f;

    double getClock() const { return clock; }
    void setClock(double seconds) { clock = seconds; }
    std::uint32_t getSeed() const { return seed; }
    void setSeed(std::uint32_t value) { seed = value; }
    std::uint64_t getFrames() const { return frames; }
    void setFrames(std::uint64_t count) { frames = count; }

    // Ends the run after `count` frames: events that came after the last of them (a window
    // closing between frames) reached no frame and are dropped, so the file loads again.
    void endAt(std::uint64_t count);

    const std::vector<InputEvent>& getEvents() const { return events; }
    // Events must come in frame order.
    void add(const InputEvent& event) { events.push_back(event); }

    // False with one error line naming the file (and line) when it cannot be read or written:
    // a file that is not a regular one or is too large, a line that does not parse, a number
    // out of its range, an event at or after the run's last frame, no 'frames' line.
    bool load(const std::string& path);
    bool save(const std::string& path) const;

private:
    double clock = 0;
    std::uint32_t seed = 0;
    std::uint64_t frames = 0;
    std::vector<InputEvent> events;
};

}  // namespace engine
