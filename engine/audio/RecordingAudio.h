#pragma once

#include <string>
#include <vector>

#include "engine/audio/Audio.h"

namespace engine {

// One call made on the audio interface, with the parameters that call takes (the others keep
// their defaults).
struct AudioCall {
    enum class Kind {
        PreloadMusic,
        PlayMusic,
        StopMusic,
        PauseMusic,
        ResumeMusic,
        SetMusicVolume,
        PlayEffect,
        StopEffect,
        PauseAllEffects,
        ResumeAllEffects,
        StopAllEffects,
        PreloadEffect,
        UnloadEffect,
        SetEffectsVolume,
    };

    Kind kind = Kind::PlayEffect;
    std::string file;
    bool loop = false;
    float pitch = 1.0f;
    float pan = 0.0f;
    float gain = 1.0f;
    float volume = 0.0f;
    unsigned id = 0;  // the effect played or stopped

    // "playEffect sounds/pop.wav loop=0 pitch=1 pan=0 gain=1", for readable test failures.
    std::string describe() const;
};

// The audio of headless runs and tests: plays nothing, records every call in order and keeps
// the state a mixer would have (which track, paused or not, volumes), so a test can assert
// what the game asked to hear. Owned by `Audio` once installed; main thread only.
class RecordingAudio : public Audio {
public:
    void preloadBackgroundMusic(const std::string& file) override;
    void playBackgroundMusic(const std::string& file, bool loop = false) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override { return !musicFile.empty() && !musicPaused; }
    float getBackgroundMusicVolume() const override { return musicVolume; }
    void setBackgroundMusicVolume(float volume) override;

    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f,
                        float pan = 0.0f, float gain = 1.0f) override;
    void stopEffect(unsigned id) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;
    void preloadEffect(const std::string& file) override;
    void unloadEffect(const std::string& file) override;
    float getEffectsVolume() const override { return effectsVolume; }
    void setEffectsVolume(float volume) override;

    // Every call since construction or the last `clear()`, oldest first.
    const std::vector<AudioCall>& calls() const { return recorded; }
    // The files of the recorded playEffect calls, in order.
    std::vector<std::string> effectsPlayed() const;
    // Forgets the calls; the music state and volumes stay.
    void clear() { recorded.clear(); }

    // The track set to play ("" after a stop), whether it loops, whether it is paused.
    const std::string& getBackgroundMusicFile() const { return musicFile; }
    bool isBackgroundMusicLooping() const { return musicLoops; }
    bool isBackgroundMusicPaused() const { return musicPaused; }
    bool areEffectsPaused() const { return effectsPaused; }

private:
    AudioCall& record(AudioCall::Kind kind, const std::string& file = "");

    std::vector<AudioCall> recorded;
    std::string musicFile;
    bool musicLoops = false;
    bool musicPaused = false;
    bool effectsPaused = false;
    float musicVolume = 1.0f;
    float effectsVolume = 1.0f;
    unsigned lastEffectId = 0;
};

}  // namespace engine
