/*
 * Synthesises notes sample by sample, mixes them into a track of floats and encodes floats as a
 * WAV file. `Track::add` takes each sample through oscillator, octave sine, low-pass and envelope,
 * then sums it onto what is already there, so notes may overlap and exceed 1. `normalise`
 * therefore belongs after the last `add`, and `encodeWav` clamps whatever is still out of range.
 */
#include "tools/assetgen/Synth.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Smooths the jumps of square and saw waves over one sample, which keeps high notes from aliasing.
double polyBlep(double phase, double step) {
    // `phase` runs from 0 to 1 over a cycle and `step` is how far one sample moves it. The
    // correction climbs from -1 to 0 in the sample after the jump, and from 0 to 1 in the one
    // before it.
    if (phase < step) {
        double t = phase / step;
        return t + t - t * t - 1;
    }
    if (phase > 1 - step) {
        double t = (phase - 1) / step;
        return t * t + t + t + 1;
    }
    return 0;
}

// The lower limits keep the divisions away from zero and give even a zero attack a 2 ms ramp.
double envelope(const Tone& tone, double t) {
    double attack = std::max(0.002, static_cast<double>(tone.attack));
    double release = std::max(0.004, static_cast<double>(tone.release));
    double level;
    if (t < attack) {
        level = t / attack;
    } else {
        double sinceAttack = t - attack;
        double decay = std::max(0.001, static_cast<double>(tone.decay));
        // The factor 3 brings the level about 95% of the way to the sustain after `decay` seconds:
        // with sustain 0.6 it is then 0.6 + 0.4 * 0.05 = 0.62.
        level = tone.sustain + (1 - tone.sustain) * std::exp(-sinceAttack / decay * 3);
    }
    // The release scales whatever level the note has reached, so a note shorter than its attack
    // also fades without a jump.
    if (t > tone.duration) {
        double fade = 1 - (t - tone.duration) / release;
        // Cosine fade: no corner where the release ends.
        level *= fade <= 0 ? 0 : 0.5 - 0.5 * std::cos(fade * kTwoPi / 2);
    }
    return level;
}

}  // namespace

Track::Track(int sampleRate, int sampleCount, bool looping)
    : sampleRate(sampleRate), looping(looping), samples(static_cast<std::size_t>(sampleCount)) {}

float Track::midiFrequency(float note) {
    // Note 69 is 440 Hz and 12 notes make an octave, so 57 gives 220 Hz.
    return 440.0f * std::pow(2.0f, (note - 69) / 12.0f);
}

void Track::add(const Tone& tone, double start, std::uint32_t seed) {
    // Uses the same 4 ms minimum release as `envelope`; a shorter length would cut the fade off.
    double length = tone.duration + std::max(0.004f, tone.release);
    long long first = std::llround(start * sampleRate);
    long long count = static_cast<long long>(std::ceil(length * sampleRate));
    double phase = 0, octavePhase = 0, filtered = 0;
    // Share of the gap to the new value that the filter closes per sample: about 0.133 for 1000 Hz
    // at 44100 Hz. A share of 1 passes the value unchanged.
    double cutoff = tone.lowPass > 0 ? 1 - std::exp(-kTwoPi * tone.lowPass / sampleRate) : 1;
    std::uint32_t noise = seed * 2654435761u + 12345u;
    long long size = static_cast<long long>(samples.size());
    for (long long i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / sampleRate;
        double frequency = tone.frequency;
        // Glides by ratio, so equal times cover equal musical intervals: from 880 to 220 Hz the
        // halfway point is 440. The cap at 1 holds the end pitch through the release.
        if (tone.endFrequency > 0) {
            frequency =
                tone.frequency * std::pow(tone.endFrequency / tone.frequency,
                                          std::min(1.0, t / std::max(tone.duration, 1e-3f)));
        }
        if (tone.vibratoDepth > 0) {
            frequency *=
                std::pow(2.0, tone.vibratoDepth / 12 * std::sin(kTwoPi * tone.vibratoRate * t));
        }
        double step = frequency / sampleRate;
        double value = 0;
        switch (tone.wave) {
            case Wave::Sine:
                value = std::sin(kTwoPi * phase);
                break;
            case Wave::Triangle:
                value = 1 - 4 * std::fabs(phase - 0.5);
                break;
            case Wave::Square:
                // A square wave jumps up at phase 0 and down at 0.5, so it needs two corrections,
                // the second half a cycle away.
                value = (phase < 0.5 ? 1 : -1) + polyBlep(phase, step) -
                        polyBlep(std::fmod(phase + 0.5, 1.0), step);
                break;
            case Wave::Saw:
                value = 2 * phase - 1 - polyBlep(phase, step);
                break;
            case Wave::Noise:
                noise = noise * 1664525u + 1013904223u;
                // The upper 24 bits, scaled from -1 to just under 1; the low bits of such a
                // generator repeat too soon.
                value = static_cast<double>(noise >> 8) / 8388608.0 - 1;
                break;
        }
        if (tone.harmonic > 0) {
            value += tone.harmonic * std::sin(kTwoPi * octavePhase);
            octavePhase = std::fmod(octavePhase + 2 * step, 1.0);
        }
        // Phase is accumulated rather than computed from `t`, so glide and vibrato bend the pitch
        // without breaking the wave.
        phase = std::fmod(phase + step, 1.0);
        filtered += (value - filtered) * cutoff;
        double sample = filtered * envelope(tone, t) * tone.gain;
        long long index = first + i;
        if (looping) {
            // `%` keeps the sign of a negative index: for size 100, -3 becomes -3 + 100 = 97.
            index = ((index % size) + size) % size;
        } else if (index < 0 || index >= size) {
            continue;
        }
        samples[static_cast<std::size_t>(index)] += static_cast<float>(sample);
    }
}

void Track::normalise(float peak) {
    float loudest = 0;
    for (float s : samples) {
        loudest = std::max(loudest, std::fabs(s));
    }
    // A silent or empty track stays as it is, since there is nothing to divide by.
    if (loudest <= 0) {
        return;
    }
    float scale = peak / loudest;
    for (float& s : samples) {
        s *= scale;
    }
}

std::vector<std::uint8_t> encodeWav(const std::vector<float>& samples, int sampleRate) {
    std::vector<std::uint8_t> out;
    // Bytes go out lowest first on any machine, as WAV requires.
    auto put32 = [&out](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        }
    };
    auto put16 = [&out](std::uint16_t v) {
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    auto tag = [&out](const char* four) { out.insert(out.end(), four, four + 4); };
    std::uint32_t dataSize = static_cast<std::uint32_t>(samples.size() * 2);
    tag("RIFF");
    // Counts everything after this field: 4 bytes of WAVE, 24 of the format chunk, 8 of the data
    // header, then the samples.
    put32(36 + dataSize);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(1);  // PCM
    put16(1);  // mono
    put32(static_cast<std::uint32_t>(sampleRate));
    put32(static_cast<std::uint32_t>(sampleRate * 2));
    put16(2);   // bytes a frame
    put16(16);  // bits a sample
    tag("data");
    put32(dataSize);
    for (float s : samples) {
        // Without the clamp, 1.5 would scale to about 49150, which does not fit 16 bits and would
        // turn negative.
        float clamped = std::clamp(s, -1.0f, 1.0f);
        put16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(clamped * 32767))));
    }
    return out;
}

}  // namespace assetgen
