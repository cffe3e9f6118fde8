#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/session/InputEvent.h"
#include "engine/session/InputRecording.h"

namespace engine {

// The frames of one run and the input that reaches them, shared by the window and headless
// loops. Live input goes through `input`, which stamps it with the frame, records it when
// recording and delivers it; `step` first delivers the replayed events due before this frame,
// then runs one frame of the director's interval (or, while the director's animation is stopped,
// only counts the frame).
//
// A recorded or replayed run is made repeatable: the wall clock is the recording's start time
// plus engine time, and the random sources are seeded from the recording's seed. Main thread
// only; installs platform hooks, which `~RunSession` puts back.
class RunSession {
public:
    RunSession() = default;
    ~RunSession();
    RunSession(const RunSession&) = delete;
    RunSession& operator=(const RunSession&) = delete;

    // Fixed random sources from `seed` (without a recording too).
    void fixSeed(std::uint32_t seed);
    // Records from now on; the recording is written by `finish`. The clock is fixed at the
    // current wall time plus engine time, and the seed (fixSeed's, or a fresh one) is kept.
    void startRecording(const std::string& path);
    // False (one error line) when the file cannot be read.
    bool startReplay(const std::string& path);

    void input(InputEvent event);
    void step();
    // Time the loop slept through because nothing was due (see Director::secondsUntilNextWork):
    // one frame of that length, so timers and the store's self-flush keep wall time. Never while
    // recording or replaying, whose runs are counted in frames of the interval.
    void stepIdle(double seconds);

    std::uint64_t getFrame() const { return frame; }
    bool isReplaying() const { return replaying; }
    bool isRecording() const { return recording; }
    // Whether replayed events are still to come.
    bool hasPendingReplay() const { return replaying && nextReplayed < replay.getEvents().size(); }
    // The number of frames the replayed run had.
    std::uint64_t getReplayFrames() const { return replay.getFrames(); }
    // Writes the recording, if any; false when writing failed.
    bool finish();

private:
    void fixClock(double start);

    std::uint64_t frame = 0;
    bool seedFixed = false;
    std::uint32_t seed = 0;
    bool recording = false;
    std::string recordingPath;
    InputRecording recorded;
    bool replaying = false;
    InputRecording replay;
    std::size_t nextReplayed = 0;
    bool hooksInstalled = false;
};

}  // namespace engine
