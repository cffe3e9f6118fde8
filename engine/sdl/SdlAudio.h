#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/audio/SoundMixer.h"

namespace engine::sdl {

// Audio on SDL's own sound device: one music track and mixed effects (SoundMixer). Files are WAV
// files named as assets, resolved through FileUtils and read once; the mixer plays them at their
// own rate. There is no pitch control, so the pitch argument is ignored. Make it with `open` (any
// one thread) and install it with Audio::setInstance; main thread only from then on, while the
// device's thread mixes.
class SdlAudio : public Audio {
public:
    // Null (one error line) when there is no audio device; the caller keeps the recorder.
    static std::unique_ptr<SdlAudio> open();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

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
    using Sounds = std::map<std::string, std::shared_ptr<const SoundSamples>>;
    class DeviceLock;

    SdlAudio() = default;
    static void fill(void* self, std::uint8_t* stream, int bytes);
    // The cached sound of `file`, loaded on first use; null (one error line) when it cannot be.
    std::shared_ptr<const SoundSamples> sound(Sounds& cache, const std::string& file,
                                              const char* kind);

    std::uint32_t device = 0;  // SDL_AudioDeviceID
    SoundMixer mixer;
    Sounds tracks;
    Sounds effectSounds;
    unsigned lastEffectId = 0;
    float musicVolume = 1.0f;
    float effectsVolume = 1.0f;
};

}  // namespace engine::sdl
