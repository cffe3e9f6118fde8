/*
 * Turns each sound request into an entry of a growing list and updates a small model of what a
 * mixer would be doing. Requests go through record(), which hands back the new entry so that the
 * caller can fill in the parameters its kind takes. The model is kept apart from the list, so
 * forgetting the calls does not change which track counts as playing. The list grows until it is
 * cleared, so a long headless run holds all its calls in memory.
 */
#include "engine/audio/RecordingAudio.h"

#include <sstream>

namespace engine {

namespace {

// The switch has no default, so a compiler that warns about unhandled enumerators points at a kind
// added without a name. The "?" is left for values outside the enum.
const char* kindName(AudioCall::Kind kind) {
    switch (kind) {
        case AudioCall::Kind::PreloadMusic:
            return "preloadBackgroundMusic";
        case AudioCall::Kind::PlayMusic:
            return "playBackgroundMusic";
        case AudioCall::Kind::StopMusic:
            return "stopBackgroundMusic";
        case AudioCall::Kind::PauseMusic:
            return "pauseBackgroundMusic";
        case AudioCall::Kind::ResumeMusic:
            return "resumeBackgroundMusic";
        case AudioCall::Kind::SetMusicVolume:
            return "setBackgroundMusicVolume";
        case AudioCall::Kind::PlayEffect:
            return "playEffect";
        case AudioCall::Kind::StopEffect:
            return "stopEffect";
        case AudioCall::Kind::PauseAllEffects:
            return "pauseAllEffects";
        case AudioCall::Kind::ResumeAllEffects:
            return "resumeAllEffects";
        case AudioCall::Kind::StopAllEffects:
            return "stopAllEffects";
        case AudioCall::Kind::PreloadEffect:
            return "preloadEffect";
        case AudioCall::Kind::UnloadEffect:
            return "unloadEffect";
        case AudioCall::Kind::SetEffectsVolume:
            return "setEffectsVolume";
    }
    return "?";
}

// NaN lands on 0 like any other value below the range.
float clampVolume(float volume) {
    // Both comparisons are false for NaN, which is how it reaches the final 0; 1.5 gives 1 and
    // -0.2 gives 0.
    return volume > 1.0f ? 1.0f : volume >= 0.0f ? volume : 0.0f;
}

}  // namespace

std::string AudioCall::describe() const {
    std::ostringstream text;
    text << kindName(kind);
    if (!file.empty()) {
        text << ' ' << file;
    }
    // Prints just the parameters the kind uses, so defaults left in the other fields don't show up
    // as if they had been passed. Flags print as 0 or 1.
    switch (kind) {
        case Kind::PlayMusic:
            text << " loop=" << loop;
            break;
        case Kind::PlayEffect:
            text << " loop=" << loop << " pitch=" << pitch << " pan=" << pan << " gain=" << gain;
            break;
        case Kind::StopEffect:
            text << " id=" << id;
            break;
        case Kind::SetMusicVolume:
        case Kind::SetEffectsVolume:
            text << " volume=" << volume;
            break;
        default:
            break;
    }
    return text.str();
}

void RecordingAudio::preloadBackgroundMusic(const std::string& file) {
    record(AudioCall::Kind::PreloadMusic, file);
}

void RecordingAudio::playBackgroundMusic(const std::string& file, bool loop) {
    record(AudioCall::Kind::PlayMusic, file).loop = loop;
    // An empty name counts as no track: isBackgroundMusicPlaying() then stays false although the
    // call is recorded.
    musicFile = file;
    musicLoops = loop;
    musicPaused = false;
}

void RecordingAudio::stopBackgroundMusic() {
    record(AudioCall::Kind::StopMusic);
    musicFile.clear();
    musicLoops = false;
    musicPaused = false;
}

void RecordingAudio::pauseBackgroundMusic() {
    record(AudioCall::Kind::PauseMusic);
    // Pausing with no track leaves the flag false, so "paused" implies that there is a track to
    // resume.
    musicPaused = !musicFile.empty();
}

void RecordingAudio::resumeBackgroundMusic() {
    record(AudioCall::Kind::ResumeMusic);
    musicPaused = false;
}

void RecordingAudio::setBackgroundMusicVolume(float volume) {
    // Clamped before recording, so the entry shows the volume in force and not the one asked for:
    // 1.5 is recorded as 1.
    musicVolume = clampVolume(volume);
    record(AudioCall::Kind::SetMusicVolume).volume = musicVolume;
}

unsigned RecordingAudio::playEffect(const std::string& file, bool loop, float pitch, float pan,
                                    float gain) {
    AudioCall& call = record(AudioCall::Kind::PlayEffect, file);
    call.loop = loop;
    call.pitch = pitch;
    call.pan = pan;
    call.gain = gain;
    // Raised before use, so the first id is 1 and 0 stays free to mean no effect. Clearing the
    // calls does not restart the count.
    call.id = ++lastEffectId;
    return call.id;
}

void RecordingAudio::stopEffect(unsigned id) {
    // The id is recorded as given, without checking that such an effect was started.
    record(AudioCall::Kind::StopEffect).id = id;
}

void RecordingAudio::pauseAllEffects() {
    record(AudioCall::Kind::PauseAllEffects);
    effectsPaused = true;
}

void RecordingAudio::resumeAllEffects() {
    record(AudioCall::Kind::ResumeAllEffects);
    effectsPaused = false;
}

void RecordingAudio::stopAllEffects() {
    record(AudioCall::Kind::StopAllEffects);
    // Stopping also lifts the pause, as no effect is left to be held.
    effectsPaused = false;
}

void RecordingAudio::preloadEffect(const std::string& file) {
    record(AudioCall::Kind::PreloadEffect, file);
}

void RecordingAudio::unloadEffect(const std::string& file) {
    record(AudioCall::Kind::UnloadEffect, file);
}

void RecordingAudio::setEffectsVolume(float volume) {
    effectsVolume = clampVolume(volume);
    record(AudioCall::Kind::SetEffectsVolume).volume = effectsVolume;
}

std::vector<std::string> RecordingAudio::effectsPlayed() const {
    std::vector<std::string> files;
    for (const AudioCall& call : recorded) {
        if (call.kind == AudioCall::Kind::PlayEffect) {
            files.push_back(call.file);
        }
    }
    return files;
}

// The reference points into the vector, so it holds only until the next record() or clear();
// callers fill in their fields at once and don't keep it.
AudioCall& RecordingAudio::record(AudioCall::Kind kind, const std::string& file) {
    AudioCall call;
    call.kind = kind;
    call.file = file;
    recorded.push_back(std::move(call));
    return recorded.back();
}

}  // namespace engine
