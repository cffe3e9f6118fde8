#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

// A sound ready to mix: 16-bit samples, one channel or two interleaved, `rate` frames a second.
struct SoundSamples {
    std::vector<std::int16_t> samples;
    int channels = 1;
    int rate = 44100;

    std::size_t frames() const { return samples.size() / static_cast<std::size_t>(channels); }
};

// Mixes one music track and up to kEffectVoices effects into 16-bit stereo at `rate` frames a
// second, taking each sound at its own rate (between two frames of a sound it interpolates, so
// a sound needs no copy at the device's rate). A plain value with no lock of its own: the back end
// holds its device's lock around every call while the device's thread may be mixing. Voices share
// their sounds, so a sound unloaded meanwhile lives until its voices let go.
class SoundMixer {
public:
    static constexpr std::size_t kEffectVoices = 16;

    explicit SoundMixer(int rate = 44100) : rate(rate) {}

    // Replaces the track that plays now; a new track starts unpaused.
    void playMusic(std::shared_ptr<const SoundSamples> track, bool loop);
    void stopMusic();
    void setMusicPaused(bool paused);
    // True while a track plays and is not paused.
    bool isMusicPlaying() const;
    // 0 ... 1, for the track that plays now and later ones.
    void setMusicVolume(float volume);

    // Starts an effect on a free voice: gain 0 ... 1, pan -1 (left) ... 1 (right). False, the
    // effect dropped, when every voice is busy. `id` names it for stopEffect.
    bool playEffect(unsigned id, std::shared_ptr<const SoundSamples> sound, bool loop, float gain,
                    float pan);
    // Nothing when the effect has ended already.
    void stopEffect(unsigned id);
    void stopEffectsOf(const SoundSamples* sound);
    void stopAllEffects();
    void setEffectsPaused(bool paused);

    // Writes `frames` stereo frames (left, right) to `out` and moves every voice on by as many;
    // voices that reach the end of a sound that does not loop are freed.
    void mix(std::int16_t* out, std::size_t frames);

private:
    struct Voice {
        std::shared_ptr<const SoundSamples> sound;
        std::uint64_t position = 0;  // in frames of the sound, 32 bits after the point
        std::uint64_t step = 0;      // the same, per frame mixed
        bool loop = false;
        float left = 1.0f;
        float right = 1.0f;
        unsigned id = 0;
    };
    // Adds the voice's next `frames` frames to `sum` (stereo); false once it has ended.
    static bool add(Voice& voice, float volume, float* sum, std::size_t frames);
    Voice voiceOf(std::shared_ptr<const SoundSamples> sound, bool loop) const;

    int rate;
    std::optional<Voice> music;
    float musicVolume = 1.0f;
    bool musicPaused = false;
    std::array<std::optional<Voice>, kEffectVoices> effects;
    bool effectsPaused = false;
};

}  // namespace engine
