#pragma once

#include <cstdint>
#include <vector>

namespace assetgen {

enum class Wave { Sine, Triangle, Square, Saw, Noise };

// One note: an oscillator (gliding from `frequency` to `endFrequency` when that is set) under an
// attack-decay-sustain-release envelope, optionally with vibrato and a one-pole low-pass. The
// envelope always starts and ends at zero, so no note clicks.
struct Tone {
    float frequency = 440;
    float endFrequency = 0;  // 0: no glide
    float duration = 0.2f;   // seconds until the release starts
    Wave wave = Wave::Sine;
    float gain = 0.5f;
    float attack = 0.005f;
    float decay = 0.08f;
    float sustain = 0.6f;  // level after the decay, relative to the peak
    float release = 0.08f;
    float vibratoRate = 0;   // Hz
    float vibratoDepth = 0;  // semitones
    float lowPass = 0;       // cutoff in Hz, 0: none
    float harmonic = 0;      // level of an added octave sine, for bell and mallet colours
};

// A mono sound being synthesised, in floats. A looping track wraps whatever sounds past its end
// round to its start, so the file loops without a seam. A plain value.
class Track {
public:
    Track(int sampleRate, int sampleCount, bool looping = false);

    int getSampleRate() const { return sampleRate; }
    const std::vector<float>& getSamples() const { return samples; }

    // Adds `tone` starting at `start` seconds; `seed` picks the noise, so repeated hits differ.
    void add(const Tone& tone, double start, std::uint32_t seed = 1);
    // Scales the whole track so its loudest sample is `peak`.
    void normalise(float peak);

    static float midiFrequency(float note);

private:
    int sampleRate;
    bool looping;
    std::vector<float> samples;
};

// A 16-bit PCM mono WAV file of the samples (clamped to -1 … 1).
std::vector<std::uint8_t> encodeWav(const std::vector<float>& samples, int sampleRate);

}  // namespace assetgen
