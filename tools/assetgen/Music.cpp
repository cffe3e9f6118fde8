/*
 * Synthesises two looping tunes from note tables and hands them to the output tree as WAV data.
 * Each tune is a Song holding a melody, one chord per half bar and a lead voice; render lays the
 * melody down first, then derives bass, arpeggio and drums from the chords, and scales the
 * finished mix. The chord list alone fixes the length of the track, so melody and chords must
 * cover the same number of eighths, four to a half bar.
 */
#include "tools/assetgen/Music.h"

#include <vector>

#include "tools/assetgen/Synth.h"

namespace assetgen {

namespace {

constexpr int kMusicRate = 22050;
// Compared exactly with a step's note, so it must stay outside the MIDI numbers used in melodies.
constexpr float kRest = -1;

// A note of a melody line: MIDI number (or kRest) and length in eighths.
struct Step {
    float note;
    int eighths;
};

// A bar's chord: the root (MIDI, bass octave) and the chord notes above it.
struct Chord {
    float root;
    std::vector<float> notes;
};

struct Song {
    // Whole samples, so that half bars and the loop length are exact: 22050 * 60 / 126 gives 10500
    // and 22050 * 60 / 105 gives 12600.
    int samplesPerBeat;
    std::vector<Step> melody;
    // One chord per half bar, so two-chord bars can be written.
    std::vector<Chord> halfBars;
    Tone (*leadVoice)(float midi, float seconds);
};

Tone chiptuneLead(float midi, float seconds) {
    Tone t;
    t.frequency = Track::midiFrequency(midi);
    t.duration = seconds * 0.85f;
    t.wave = Wave::Square;
    t.lowPass = 2600;
    t.gain = 0.2f;
    t.attack = 0.008f;
    t.decay = 0.15f;
    t.sustain = 0.6f;
    t.release = 0.05f;
    t.vibratoRate = 5.5f;
    // Only longer notes waver. At 10500 samples a beat an eighth lasts about 0.238 s, so two
    // eighths (0.476 s) stay plain and three (0.714 s) get vibrato.
    t.vibratoDepth = seconds > 0.5f ? 0.12f : 0;
    return t;
}

Tone malletLead(float midi, float seconds) {
    Tone t;
    t.frequency = Track::midiFrequency(midi);
    t.duration = seconds * 0.9f;
    t.wave = Wave::Sine;
    t.harmonic = 0.25f;
    t.gain = 0.3f;
    t.attack = 0.004f;
    t.decay = 0.35f;
    t.sustain = 0.25f;
    t.release = 0.12f;
    return t;
}

Tone pluck(float midi, float seconds, float gain) {
    Tone t;
    t.frequency = Track::midiFrequency(midi);
    t.duration = seconds;
    t.wave = Wave::Triangle;
    t.gain = gain;
    t.attack = 0.004f;
    t.decay = 0.18f;
    t.sustain = 0.2f;
    t.release = 0.06f;
    t.lowPass = 2000;
    return t;
}

Tone bass(float midi, float seconds) {
    Tone t;
    t.frequency = Track::midiFrequency(midi);
    t.duration = seconds * 0.8f;
    t.wave = Wave::Triangle;
    t.gain = 0.26f;
    t.attack = 0.006f;
    t.decay = 0.2f;
    t.sustain = 0.7f;
    t.release = 0.05f;
    return t;
}

Tone kick() {
    Tone t;
    t.frequency = 120;
    t.endFrequency = 45;
    t.duration = 0.09f;
    t.gain = 0.45f;
    t.attack = 0.002f;
    t.decay = 0.08f;
    t.sustain = 0;
    t.release = 0.06f;
    return t;
}

Tone hat(float gain, float length) {
    Tone t;
    t.wave = Wave::Noise;
    t.duration = length;
    t.gain = gain;
    t.attack = 0.002f;
    t.decay = length;
    t.sustain = 0;
    t.release = 0.02f;
    t.lowPass = 9000;
    return t;
}

Track render(const Song& song) {
    int halfBar = song.samplesPerBeat * 2;
    int length = halfBar * static_cast<int>(song.halfBars.size());
    Track track(kMusicRate, length, true);
    double beat = static_cast<double>(song.samplesPerBeat) / kMusicRate;
    double eighth = beat / 2;

    int at = 0;
    for (const Step& step : song.melody) {
        if (step.note != kRest) {
            track.add(song.leadVoice(step.note, static_cast<float>(step.eighths * eighth)),
                      at * eighth);
        }
        // Rests advance the position too, which keeps later notes in time. Counting in whole
        // eighths avoids adding up rounding errors.
        at += step.eighths;
    }
    std::uint32_t seed = 1;
    for (std::size_t h = 0; h < song.halfBars.size(); ++h) {
        const Chord& chord = song.halfBars[h];
        double start = h * 2 * beat;
        // Bass: root, then fifth, a beat each.
        track.add(bass(chord.root, static_cast<float>(beat)), start);
        // Seven semitones up is a fifth, so a root of 48 is followed by 55.
        track.add(bass(chord.root + 7, static_cast<float>(beat)), start + beat);
        // Chord: a gentle up-and-down arpeggio in eighths.
        static constexpr int kPattern[4] = {0, 1, 2, 1};
        for (int e = 0; e < 4; ++e) {
            // The modulo lets a chord have fewer than three notes, but it must have at least one.
            // For the notes 60, 64, 67 the arpeggio runs 60, 64, 67, 64.
            float midi = chord.notes[kPattern[e] % chord.notes.size()];
            track.add(pluck(midi, static_cast<float>(eighth * 0.9), 0.09f), start + e * eighth);
        }
        // Drums: a soft kick on each beat's start of the half bar, hats on the off-beats.
        track.add(kick(), start);
        for (int e = 0; e < 4; ++e) {
            bool offBeat = e % 2 == 1;
            // Each noise hit takes the next seed, starting from 1 in every render, so the hits
            // differ in seed while a rerun uses the same sequence.
            track.add(hat(offBeat ? 0.05f : 0.025f, offBeat ? 0.05f : 0.03f), start + e * eighth,
                      seed++);
        }
        // Odd half bars begin on the third beat of a four-beat bar, where the clap falls.
        if (h % 2 == 1) {
            Tone clap = hat(0.09f, 0.09f);
            clap.lowPass = 3500;
            track.add(clap, start, seed++);
        }
    }
    track.normalise(0.8f);
    return track;
}

}  // namespace

// Twelve bars of eight eighths make 96 eighths in the melody, matched by 24 half-bar chords of
// four. Lengthening one table means lengthening the other by the same time. The result is 24 *
// 21000 = 504000 samples, about 22.9 s.
Track makeMenuMusic() {
    const std::vector<Step> melody = {
        {76, 2}, {79, 2},    {84, 3}, {83, 1},              // C
        {86, 2}, {83, 2},    {79, 4},                       // G
        {81, 2}, {84, 2},    {88, 3}, {86, 1},              // Am
        {84, 2}, {81, 2},    {77, 4},                       // F
        {76, 1}, {77, 1},    {79, 2}, {76, 2},    {72, 2},  // C
        {74, 2}, {79, 2},    {83, 3}, {81, 1},              // G
        {81, 2}, {77, 2},    {79, 2}, {83, 2},              // F G
        {84, 6}, {kRest, 2},                                // C
        {76, 2}, {81, 2},    {84, 2}, {81, 2},              // Am
        {83, 2}, {79, 2},    {76, 4},                       // Em
        {77, 2}, {81, 2},    {84, 2}, {86, 2},              // F
        {83, 2}, {86, 2},    {79, 2}, {kRest, 2},           // G
    };
    Chord c{48, {60, 64, 67}}, g{43, {59, 62, 67}}, am{45, {60, 64, 69}}, f{41, {60, 65, 69}},
        em{40, {59, 64, 67}};
    // 126 beats a minute.
    return render(
        Song{10500,
             melody,
             {c, c, g, g, am, am, f, f, c, c, g, g, f, g, c, c, am, am, em, em, f, f, g, g},
             chiptuneLead});
}

// Eight bars, so 64 eighths against 16 half-bar chords; the seventh bar splits into Gm and C. At
// 25200 samples a half bar that makes 403200 samples, about 18.3 s.
Track makePlayMusic() {
    const std::vector<Step> melody = {
        {81, 3}, {79, 1},    {77, 2}, {72, 2},  // F
        {74, 2}, {77, 2},    {81, 4},           // Dm
        {82, 2}, {81, 2},    {79, 2}, {77, 2},  // Bb
        {79, 4}, {76, 2},    {72, 2},           // C
        {77, 2}, {81, 2},    {84, 3}, {81, 1},  // F
        {86, 2}, {84, 2},    {81, 4},           // Dm
        {82, 2}, {79, 2},    {76, 2}, {79, 2},  // Gm C
        {77, 6}, {kRest, 2},                    // F
    };
    Chord f{41, {65, 69, 72}}, dm{38, {62, 65, 69}}, bb{46, {62, 65, 70}}, c{48, {64, 67, 72}},
        gm{43, {62, 67, 70}};
    // 105 beats a minute.
    return render(
        Song{12600, melody, {f, f, dm, dm, bb, bb, c, c, f, f, dm, dm, gm, c, f, f}, malletLead});
}

bool writeMusic(OutputTree& out, const char* path, Track (*make)()) {
    Track t = make();
    return out.write(path, encodeWav(t.getSamples(), t.getSampleRate()));
}

}  // namespace assetgen
