#pragma once

#include <atomic>
#include <memory>
#include <thread>

namespace engine::sdl {
class SdlAudio;
}

// Opening the sound device takes a tenth of a second or more (longest when there is none), so it
// happens on a helper thread while the window opens and the game runs; once it is open the main
// thread switches it in, carrying over the music the game asked for meanwhile. Without a device
// the recorder simply stays.
class DeferredAudio {
public:
    DeferredAudio();
    ~DeferredAudio();
    DeferredAudio(const DeferredAudio&) = delete;
    DeferredAudio& operator=(const DeferredAudio&) = delete;

    void start();
    // Main thread, between frames: switches the device in if the helper is done, never waiting
    // for it (a frame loop that waited would stall just after its first frame).
    void installIfOpen();
    // Main thread: waits for the helper and switches the device in.
    void install();

private:
    std::thread opener;
    std::atomic<bool> done{false};
    std::unique_ptr<engine::sdl::SdlAudio> opened;
};
