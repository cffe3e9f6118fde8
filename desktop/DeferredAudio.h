#pragma once

#include <memory>
#include <thread>

namespace engine::sdl {
class SdlAudio;
}

// Opening the sound device takes a tenth of a second or more (longest when there is none), so it
// happens on a helper thread while the window opens and the game starts; `install` (main
// thread, after the first frame) waits for it and switches it in, carrying over the music the
// game asked for meanwhile. Without a device the recorder simply stays.
class DeferredAudio {
public:
    DeferredAudio();
    ~DeferredAudio();
    DeferredAudio(const DeferredAudio&) = delete;
    DeferredAudio& operator=(const DeferredAudio&) = delete;

    void start();
    void install();

private:
    std::thread opener;
    std::unique_ptr<engine::sdl::SdlAudio> opened;
};
