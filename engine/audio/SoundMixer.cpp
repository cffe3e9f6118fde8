/*
 * Adds up the playing voices in floating point and writes the sum as clipped 16-bit stereo.
 * Starting a sound turns it into a voice with a fixed-point position and step; mix() then has
 * add() move each unpaused voice through its samples and frees those that report their end. Sounds
 * without frames are turned away at the start, and add() relies on that. Pausing keeps the voices
 * and their positions, so they go on where they stopped.
 */
#include "engine/audio/SoundMixer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {

// Frames mixed at a time, so the sum needs no memory of its own on the device's thread.
constexpr std::size_t kBlockFrames = 256;
constexpr int kFractionBits = 32;
// One divided by 2 to the 32nd, which turns the 32 fraction bits into a weight from 0 to 1.
constexpr float kFractionScale = 1.0f / 4294967296.0f;

float unit(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

// Clamping comes before the conversion, so a loud sum flattens at the limit instead of wrapping to
// the opposite sign.
std::int16_t sample(float value) {
    return static_cast<std::int16_t>(std::lround(std::clamp(value, -32768.0f, 32767.0f)));
}

}  // namespace

SoundMixer::Voice SoundMixer::voiceOf(std::shared_ptr<const SoundSamples> sound, bool loop) const {
    Voice voice;
    // Sound frames per output frame, in 32.32 fixed point: a 22050 sound at an output rate of
    // 44100 gets 2^31, half a frame. Rates below 1 count as 1, which keeps the divisor from being
    // zero. The rate must be read before the pointer is moved below.
    voice.step = (static_cast<std::uint64_t>(std::max(sound->rate, 1)) << kFractionBits) /
                 static_cast<std::uint64_t>(std::max(rate, 1));
    voice.sound = std::move(sound);
    voice.loop = loop;
    return voice;
}

void SoundMixer::playMusic(std::shared_ptr<const SoundSamples> track, bool loop) {
    // Done before the check, so a null or empty track simply stops the music.
    music.reset();
    musicPaused = false;
    if (track && track->frames() > 0) {
        music = voiceOf(std::move(track), loop);
    }
}

void SoundMixer::stopMusic() {
    music.reset();
}

void SoundMixer::setMusicPaused(bool paused) {
    musicPaused = paused;
}

bool SoundMixer::isMusicPlaying() const {
    return music.has_value() && !musicPaused;
}

void SoundMixer::setMusicVolume(float volume) {
    musicVolume = unit(volume);
}

bool SoundMixer::playEffect(unsigned id, std::shared_ptr<const SoundSamples> sound, bool loop,
                            float gain, float pan) {
    if (!sound || sound->frames() == 0) {
        return true;  // nothing to hear, and no voice taken
    }
    // An empty optional marks a free voice.
    auto free = std::find_if(effects.begin(), effects.end(),
                             [](const std::optional<Voice>& voice) { return !voice; });
    if (free == effects.end()) {
        return false;
    }
    Voice voice = voiceOf(std::move(sound), loop);
    pan = std::clamp(pan, -1.0f, 1.0f);
    // Pan lowers the far side and leaves the near one at full gain: with gain 1, pan 0.5 gives
    // left 0.5 and right 1, and the centre gives 1 on both.
    voice.left = unit(gain) * std::min(1.0f, 1.0f - pan);
    voice.right = unit(gain) * std::min(1.0f, 1.0f + pan);
    voice.id = id;
    *free = std::move(voice);
    return true;
}

void SoundMixer::stopEffect(unsigned id) {
    for (auto& voice : effects) {
        if (voice && voice->id == id) {
            voice.reset();
        }
    }
}

// Matches by address, so it stops the voices sharing this very object, not those playing an equal
// copy.
void SoundMixer::stopEffectsOf(const SoundSamples* sound) {
    for (auto& voice : effects) {
        if (voice && voice->sound.get() == sound) {
            voice.reset();
        }
    }
}

void SoundMixer::stopAllEffects() {
    for (auto& voice : effects) {
        voice.reset();
    }
}

void SoundMixer::setEffectsPaused(bool paused) {
    effectsPaused = paused;
}

bool SoundMixer::add(Voice& voice, float volume, float* sum, std::size_t frames) {
    const SoundSamples& sound = *voice.sound;
    const std::size_t length = sound.frames();
    const std::size_t channels = static_cast<std::size_t>(sound.channels);
    // A mono sound reads its one channel for both sides.
    const std::size_t right = channels == 2 ? 1 : 0;
    const std::uint64_t end = static_cast<std::uint64_t>(length) << kFractionBits;
    for (std::size_t i = 0; i < frames; ++i) {
        if (voice.position >= end) {
            if (!voice.loop) {
                return false;
            }
            // The remainder keeps the part of a step that ran past the end, so a loop doesn't
            // drift. This needs a length above 0.
            voice.position %= end;
        }
        std::size_t index = static_cast<std::size_t>(voice.position >> kFractionBits);
        // The low 32 bits say how far the position lies between two frames: at 2.25 the result is
        // three quarters of frame 2 and one quarter of frame 3.
        float weight =
            static_cast<float>(voice.position & ((1ULL << kFractionBits) - 1)) * kFractionScale;
        // The last frame leads into the first again when looping, and holds otherwise.
        std::size_t next = index + 1 < length ? index + 1 : (voice.loop ? 0 : index);
        const std::int16_t* a = sound.samples.data() + index * channels;
        const std::int16_t* b = sound.samples.data() + next * channels;
        float leftSample = static_cast<float>(a[0]) + (static_cast<float>(b[0] - a[0])) * weight;
        float rightSample =
            static_cast<float>(a[right]) + (static_cast<float>(b[right] - a[right])) * weight;
        sum[2 * i] += leftSample * voice.left * volume;
        sum[2 * i + 1] += rightSample * voice.right * volume;
        voice.position += voice.step;
    }
    // A voice that lands on its end with the block's last frame is reported now, so its slot is
    // free before the next block.
    return voice.position < end || voice.loop;
}

void SoundMixer::mix(std::int16_t* out, std::size_t frames) {
    float sum[2 * kBlockFrames];
    while (frames > 0) {
        // 600 frames are mixed as 256, 256 and 88.
        std::size_t block = std::min(frames, kBlockFrames);
        std::fill(sum, sum + 2 * block, 0.0f);
        // The pause test stands before add(), so a paused track does not move on.
        if (music && !musicPaused && !add(*music, musicVolume, sum, block)) {
            music.reset();
        }
        if (!effectsPaused) {
            for (auto& voice : effects) {
                if (voice && !add(*voice, 1.0f, sum, block)) {
                    voice.reset();
                }
            }
        }
        // Clipped once after all voices are in, so loud voices of opposite sign can still cancel
        // out.
        for (std::size_t i = 0; i < 2 * block; ++i) {
            out[i] = sample(sum[i]);
        }
        out += 2 * block;
        frames -= block;
    }
}

}  // namespace engine
