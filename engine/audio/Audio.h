#pragma once

#include <memory>
#include <string>

namespace engine {

// Background music and sound effects. The process has one instance, reached through
// `getInstance()`: a `RecordingAudio` until a back end installs its mixer with `setInstance`.
// Files are asset names, resolved by the back end through FileUtils. Volumes run from 0 to 1.
// Main thread only.
class Audio {
public:
    static Audio& getInstance();
    // Replaces the instance (the old one is destroyed); null installs a fresh RecordingAudio.
    static void setInstance(std::unique_ptr<Audio> audio);

    virtual ~Audio() = default;

    virtual void preloadBackgroundMusic(const std::string& file) = 0;
    // Replaces the track that plays now, if any.
    virtual void playBackgroundMusic(const std::string& file, bool loop = false) = 0;
    virtual void stopBackgroundMusic() = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    // True while a track plays and is not paused.
    virtual bool isBackgroundMusicPlaying() const = 0;
    virtual float getBackgroundMusicVolume() const = 0;
    virtual void setBackgroundMusicVolume(float volume) = 0;

    // Starts an effect and answers its id (never 0). Pitch 1 is unchanged, pan -1 ... 1 from
    // left to right, gain 0 ... 1.
    virtual unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f,
                                float pan = 0.0f, float gain = 1.0f) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void stopAllEffects() = 0;
    virtual void preloadEffect(const std::string& file) = 0;
    virtual void unloadEffect(const std::string& file) = 0;
    virtual float getEffectsVolume() const = 0;
    virtual void setEffectsVolume(float volume) = 0;
};

}  // namespace engine
