#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/audio/Audio.h"

typedef struct _Mix_Music Mix_Music;
struct Mix_Chunk;

namespace engine::sdl {

// Audio through SDL2_mixer: one music stream and mixed effect channels. Files are asset names
// resolved through FileUtils and decoded once. SDL_mixer has no pitch control, so the pitch
// argument is ignored. Make it with `open` and install it with Audio::setInstance. Main thread
// only.
class SdlAudio : public Audio {
public:
    // Null (one error line) when there is no audio device; the caller keeps the recorder.
    static std::unique_ptr<SdlAudio> open();
    ~SdlAudio() override;

    void preloadBackgroundMusic(const std::string& file) override;
    void playBackgroundMusic(const std::string& file, bool loop = false) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;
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

private:
    SdlAudio() = default;
    Mix_Music* music(const std::string& file);
    Mix_Chunk* chunk(const std::string& file);

    std::map<std::string, Mix_Music*> tracks;
    std::map<std::string, Mix_Chunk*> chunks;
    struct Playing {
        int channel;
        Mix_Chunk* chunk;
    };
    std::map<unsigned, Playing> effects;
    unsigned lastEffectId = 0;
    float musicVolume = 1.0f;
    float effectsVolume = 1.0f;
};

}  // namespace engine::sdl
