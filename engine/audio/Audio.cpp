/*
 * Holds the one audio object in a function-local static and builds a RecordingAudio on demand, so
 * a caller always gets a live object. References taken earlier dangle once setInstance replaces
 * it.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/RecordingAudio.h"

namespace engine {

namespace {

std::unique_ptr<Audio>& instance() {
    static std::unique_ptr<Audio> audio;
    return audio;
}

}  // namespace

Audio& Audio::getInstance() {
    if (!instance()) {
        instance() = std::make_unique<RecordingAudio>();
    }
    return *instance();
}

void Audio::setInstance(std::unique_ptr<Audio> audio) {
    instance() = audio ? std::move(audio) : std::make_unique<RecordingAudio>();
}

}  // namespace engine
