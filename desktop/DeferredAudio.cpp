/*
 * Opens the sound device on a helper thread, then copies volumes, music and pause states from the
 * recorder to it before making it the engine's audio.
 */
#include "DeferredAudio.h"

#include <string>

#include "engine/audio/RecordingAudio.h"
#include "engine/sdl/SdlAudio.h"

DeferredAudio::DeferredAudio() = default;

DeferredAudio::~DeferredAudio() {
    // Destroying a std::thread that is still joinable would terminate the program.
    if (opener.joinable()) {
        opener.join();
    }
}

void DeferredAudio::start() {
    opener = std::thread([this] {
        opened = engine::sdl::SdlAudio::open();
        // Set after opened is written; the release pairs with the acquire in installIfOpen(), so
        // the main thread sees the finished pointer.
        done.store(true, std::memory_order_release);
    });
}

void DeferredAudio::installIfOpen() {
    if (done.load(std::memory_order_acquire)) {
        install();
    }
}

void DeferredAudio::install() {
    // Not joinable before start() or after an earlier install, so repeated calls do nothing.
    if (!opener.joinable()) {
        return;
    }
    opener.join();
    if (!opened) {
        return;
    }
    auto* recorder = dynamic_cast<engine::RecordingAudio*>(&engine::Audio::getInstance());
    if (recorder) {
        opened->setBackgroundMusicVolume(recorder->getBackgroundMusicVolume());
        opened->setEffectsVolume(recorder->getEffectsVolume());
        if (!recorder->getBackgroundMusicFile().empty()) {
            opened->playBackgroundMusic(recorder->getBackgroundMusicFile(),
                                        recorder->isBackgroundMusicLooping());
            if (recorder->isBackgroundMusicPaused()) {
                opened->pauseBackgroundMusic();
            }
        }
        if (recorder->areEffectsPaused()) {
            opened->pauseAllEffects();
        }
    }
    engine::Audio::setInstance(std::move(opened));
}
