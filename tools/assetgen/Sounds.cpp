/*
 * Synthesises the sound effects from short tones and filtered noise. An effect function creates a
 * track of fixed length, adds tones at start times in seconds and hands it to finished, which sets
 * the final peak, so tone gains matter only relative to each other within one effect. bell, lead
 * and noiseBurst are presets whose fields an effect may overwrite before adding the tone. The
 * table in soundEffects ties each function to its path, and writeSoundEffect runs one and writes
 * the result as WAV.
 */
#include "tools/assetgen/Sounds.h"

#include <cmath>

namespace assetgen {

namespace {

constexpr int kEffectRate = 44100;

float note(float midi) {
    return Track::midiFrequency(midi);
}

Track track(float seconds) {
    // Rounds up to a whole sample, so half a second is 22050 samples. The length is fixed here and
    // has to leave room for the last tone's start, duration and release.
    return Track(kEffectRate, static_cast<int>(std::ceil(seconds * kEffectRate)));
}

// A soft bell or mallet note: sine with an octave overtone, quick attack, ringing decay.
Tone bell(float midi, float length, float gain) {
    Tone t;
    t.frequency = note(midi);
    t.duration = length;
    t.gain = gain;
    // The decay follows the length, so a 0.5 s bell fades over 0.3 s, while the release stays the
    // same for all bells.
    t.decay = length * 0.6f;
    t.sustain = 0.15f;
    t.release = 0.12f;
    t.harmonic = 0.35f;
    return t;
}

// A bright, rounded lead note for jingles.
Tone lead(float midi, float length, float gain) {
    Tone t;
    t.frequency = note(midi);
    t.duration = length;
    t.wave = Wave::Square;
    // The filter dulls the square wave's upper harmonics, which would otherwise sound harsh.
    t.lowPass = 3200;
    t.gain = gain;
    t.decay = 0.12f;
    t.sustain = 0.55f;
    t.release = 0.06f;
    return t;
}

// No frequency is set, as noise has no pitch; `lowPass` alone makes it dull (700 in thunder) or
// bright (8000). With no sustain it dies away halfway through its length.
Tone noiseBurst(float length, float lowPass, float gain) {
    Tone t;
    t.wave = Wave::Noise;
    t.duration = length;
    t.lowPass = lowPass;
    t.gain = gain;
    t.decay = length * 0.5f;
    t.sustain = 0;
    t.release = 0.02f;
    return t;
}

// Clicks, taps and other short interface sounds pass a lower peak than the default and so stay
// below the jingles.
Track finished(Track t, float peak = 0.85f) {
    t.normalise(peak);
    return t;
}

Track buttonClick() {
    Track t = track(0.12f);
    Tone pop;
    pop.frequency = 1400;
    // The pitch drops a full octave within 40 ms, too fast to be heard as a melody; the noise on
    // top gives the click its edge.
    pop.endFrequency = 700;
    pop.duration = 0.04f;
    pop.decay = 0.03f;
    pop.sustain = 0;
    pop.release = 0.03f;
    pop.gain = 0.8f;
    t.add(pop, 0);
    t.add(noiseBurst(0.012f, 6000, 0.25f), 0);
    return finished(t, 0.7f);
}

// A soft wooden knock; the four landing taps are a pentatonic step apart.
Track tap(float midi) {
    Track t = track(0.16f);
    Tone knock;
    knock.frequency = note(midi);
    // Five semitones down is about three quarters of the starting frequency.
    knock.endFrequency = note(midi - 5);
    knock.duration = 0.05f;
    knock.decay = 0.04f;
    knock.sustain = 0;
    knock.release = 0.06f;
    knock.harmonic = 0.3f;
    knock.gain = 0.7f;
    t.add(knock, 0);
    t.add(noiseBurst(0.01f, 3000, 0.2f), 0);
    return finished(t, 0.6f);
}

// The effect table holds functions without arguments, so each tap pitch needs a wrapper of its
// own.
Track tap0() {
    return tap(72);
}
Track tap1() {
    return tap(74);
}
Track tap2() {
    return tap(76);
}
Track tap3() {
    return tap(79);
}

// The jelly "bloop": a sine sweeping up.
Track bubble(float from, float to, float length) {
    // The extra 0.1 s holds the 0.05 s release, whatever length is asked for.
    Track t = track(length + 0.1f);
    Tone bloop;
    bloop.frequency = from;
    bloop.endFrequency = to;
    bloop.duration = length;
    bloop.decay = length;
    bloop.sustain = 0.3f;
    bloop.release = 0.05f;
    bloop.gain = 0.8f;
    t.add(bloop, 0);
    return finished(t, 0.75f);
}

Track bubbleStick() {
    return bubble(320, 880, 0.09f);
}

Track selectBubbles() {
    Track t = track(0.3f);
    Tone a;
    a.frequency = 500;
    a.endFrequency = 1000;
    a.duration = 0.07f;
    a.decay = 0.07f;
    a.sustain = 0.3f;
    a.release = 0.04f;
    a.gain = 0.7f;
    t.add(a, 0);
    // Only the pitches change, to 1.4 times the first; envelope and gain carry over. The second
    // sweep starts 0.02 s after the first one's duration ends.
    a.frequency = 700;
    a.endFrequency = 1400;
    t.add(a, 0.09);
    return finished(t, 0.7f);
}

Track syms() {
    Track t = track(0.45f);
    t.add(noiseBurst(0.08f, 5000, 0.35f), 0);
    const float notes[] = {84, 88, 91, 96};
    for (int i = 0; i < 4; ++i) {
        // Starts are 0.03 s apart but each bell lasts 0.18 s, so the rising C major chord rings
        // together.
        t.add(bell(notes[i], 0.18f, 0.35f), 0.03 * i);
    }
    return finished(t);
}

Track light() {
    Track t = track(0.9f);
    for (int i = 0; i < 8; ++i) {
        // The odd steps' extra 3 makes the line zigzag upwards: 84, 89, 88, 93, 92, 97, 96, 101.
        t.add(bell(84 + i * 2 + (i % 2) * 3, 0.3f, 0.25f), 0.06 * i);
    }
    return finished(t);
}

Track good() {
    Track t = track(0.7f);
    const float notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        t.add(lead(notes[i], i == 3 ? 0.3f : 0.08f, 0.3f), 0.08 * i);
        // Twelve semitones up, the bell doubles the lead an octave higher.
        t.add(bell(notes[i] + 12, 0.2f, 0.15f), 0.08 * i);
    }
    return finished(t);
}

Track cartoonWin() {
    Track t = track(1.7f);
    const float notes[] = {67, 72, 76, 79, 76, 79};
    // One start per note, so both arrays and the loop count must change together. The fourth note
    // is followed by a longer gap, 0.18 s instead of 0.12 s.
    const float starts[] = {0, 0.12f, 0.24f, 0.36f, 0.54f, 0.66f};
    for (int i = 0; i < 6; ++i) {
        t.add(lead(notes[i], i == 5 ? 0.6f : 0.09f, 0.3f), starts[i]);
    }
    for (float n : {72.0f, 76.0f, 79.0f, 84.0f}) {
        // The chord, the bass and the long last lead note all enter at 0.66 s; moving one means
        // moving the others.
        t.add(bell(n, 0.8f, 0.2f), 0.66);
    }
    Tone bass = lead(48, 0.6f, 0.3f);
    bass.wave = Wave::Triangle;
    t.add(bass, 0.66);
    return finished(t);
}

Track finishStage() {
    Track t = track(1.2f);
    const float notes[] = {79, 84, 88, 91, 96};
    for (int i = 0; i < 5; ++i) {
        t.add(bell(notes[i], 0.5f, 0.3f), 0.07 * i);
    }
    // The loop's last bell starts at 0.28 s, so this top note comes after twice the usual step.
    t.add(bell(100, 0.6f, 0.2f), 0.42);
    return finished(t);
}

Track recordBreaking() {
    Track t = track(1.5f);
    // The scale stops one note short of the octave; the chord's lowest note, 84, completes it at
    // 0.38 s.
    const float run[] = {72, 74, 76, 77, 79, 81, 83};
    for (int i = 0; i < 7; ++i) {
        t.add(lead(run[i], 0.05f, 0.25f), 0.05 * i);
    }
    for (float n : {84.0f, 88.0f, 91.0f}) {
        t.add(lead(n, 0.55f, 0.2f), 0.38);
        t.add(bell(n + 12, 0.7f, 0.12f), 0.38);
    }
    return finished(t);
}

Track disappointment() {
    Track t = track(1.9f);
    const float notes[] = {67, 66, 65, 64};
    for (int i = 0; i < 4; ++i) {
        Tone wah;
        // The notes fall by semitones and sound an octave below the values listed.
        wah.frequency = note(notes[i] - 12);
        wah.wave = Wave::Saw;
        wah.lowPass = 900;
        wah.duration = i == 3 ? 0.7f : 0.25f;
        wah.attack = 0.03f;
        wah.decay = 0.2f;
        wah.sustain = 0.7f;
        wah.release = 0.12f;
        wah.vibratoRate = i == 3 ? 5.5f : 0;
        wah.vibratoDepth = i == 3 ? 0.35f : 0;
        wah.gain = 0.5f;
        if (i == 3) {
            // The last note starts at 12 below its listed value and sags to 13.5 below, a slide of
            // one and a half semitones under the vibrato.
            wah.endFrequency = note(notes[i] - 13.5f);
        }
        t.add(wah, 0.32 * i);
    }
    return finished(t, 0.75f);
}

Track swoop() {
    Track t = track(0.5f);
    Tone whoosh = noiseBurst(0.35f, 2500, 0.6f);
    // Replaces the preset's sharp envelope with a slow swell, turning the burst into a rush of
    // air.
    whoosh.attack = 0.15f;
    whoosh.decay = 0.3f;
    whoosh.sustain = 0.4f;
    whoosh.release = 0.1f;
    t.add(whoosh, 0);
    Tone sweep;
    sweep.frequency = 300;
    sweep.endFrequency = 1200;
    sweep.duration = 0.3f;
    sweep.attack = 0.1f;
    sweep.decay = 0.3f;
    sweep.sustain = 0.5f;
    sweep.release = 0.1f;
    sweep.gain = 0.25f;
    t.add(sweep, 0);
    return finished(t, 0.7f);
}

Track addBowl() {
    Track t = track(0.45f);
    Tone coin = lead(83, 0.07f, 0.3f);
    coin.lowPass = 6000;
    t.add(coin, 0);
    // The same tone is reused five semitones higher and longer, keeping its filter and gain. The
    // field is in hertz, so the MIDI number has to go through note.
    coin.frequency = note(88);
    coin.duration = 0.22f;
    coin.decay = 0.2f;
    coin.sustain = 0.2f;
    t.add(coin, 0.08);
    return finished(t, 0.7f);
}

Track swapError() {
    Track t = track(0.35f);
    Tone buzz = lead(50, 0.08f, 0.4f);
    buzz.lowPass = 1200;
    t.add(buzz, 0);
    // The identical buzz is repeated, its start 0.05 s after the first one's duration ends.
    t.add(buzz, 0.13);
    return finished(t, 0.6f);
}

Track thunder() {
    Track t = track(0.9f);
    Tone rumble = noiseBurst(0.5f, 700, 0.9f);
    rumble.decay = 0.4f;
    rumble.sustain = 0.2f;
    rumble.release = 0.3f;
    t.add(rumble, 0);
    // A short bright crack lies over the first moments of the low rumble.
    t.add(noiseBurst(0.06f, 8000, 0.5f), 0, 7);
    return finished(t);
}

Track boom() {
    Track t = track(0.8f);
    Tone thump;
    thump.frequency = 160;
    // A fall from 160 to 40 Hz is two octaves, which gives the thump its weight.
    thump.endFrequency = 40;
    thump.duration = 0.3f;
    thump.decay = 0.25f;
    thump.sustain = 0.1f;
    thump.release = 0.2f;
    thump.gain = 1;
    t.add(thump, 0);
    t.add(noiseBurst(0.3f, 1800, 0.6f), 0, 3);
    return finished(t);
}

Track fruitCollected() {
    Track t = track(0.6f);
    t.add(lead(79, 0.06f, 0.25f), 0);
    t.add(bell(84, 0.3f, 0.3f), 0.07);
    t.add(bell(91, 0.35f, 0.25f), 0.14);
    return finished(t);
}

Track achieve() {
    Track t = track(0.9f);
    for (float n : {76.0f, 79.0f, 84.0f}) {
        // The start time grows with the pitch: 0, 0.036 and 0.096 s, a quickly rolled chord.
        t.add(bell(n, 0.5f, 0.25f), (n - 76) * 0.012);
    }
    t.add(bell(88, 0.6f, 0.2f), 0.2);
    return finished(t);
}

Track fruitDrop() {
    Track t = track(0.4f);
    Tone fall;
    fall.frequency = 900;
    fall.endFrequency = 300;
    fall.duration = 0.2f;
    fall.decay = 0.2f;
    fall.sustain = 0.4f;
    fall.release = 0.08f;
    fall.gain = 0.6f;
    t.add(fall, 0);
    return finished(t, 0.7f);
}

Track starChime() {
    Track t = track(0.8f);
    t.add(bell(88, 0.4f, 0.3f), 0);
    // Seven semitones above the first bell, a fifth, and entering while that one still rings.
    t.add(bell(95, 0.5f, 0.25f), 0.1);
    return finished(t);
}

}  // namespace

const std::vector<SoundStandIn>& soundStandIns() {
    // The third wave file must keep the path it has in soundEffects, where it is a different sound
    // from "sounds/bubbleStick.wav". The two bg wave files are not made by that table.
    static const std::vector<SoundStandIn> kStandIns = {
        {"sounds/bg1.mp3", "sounds/bg1.wav"},
        {"sounds/bg2.mp3", "sounds/bg2.wav"},
        {"sounds/bubbleStick.mp3", "sounds/bubbleStick_mp3.wav"},
    };
    return kStandIns;
}

const std::vector<SoundEffect>& soundEffects() {
    static const std::vector<SoundEffect> kEffects = {
        {"sounds/button_click.wav", buttonClick},
        {"sounds/tap-0.wav", tap0},
        {"sounds/tap-1.wav", tap1},
        {"sounds/tap-2.wav", tap2},
        {"sounds/tap-3.wav", tap3},
        {"sounds/bubbleStick.wav", bubbleStick},
        {"sounds/bubbleStick_mp3.wav", selectBubbles},
        {"sounds/syms.wav", syms},
        {"sounds/light.wav", light},
        {"sounds/Good.wav", good},
        {"sounds/Cartoon_Win.wav", cartoonWin},
        {"sounds/finish-stage.wav", finishStage},
        {"sounds/record-breaking.wav", recordBreaking},
        {"sounds/disappointment.wav", disappointment},
        {"sounds/info_swoop_in1.wav", swoop},
        {"sounds/add_bowl.wav", addBowl},
        {"sounds/swap_error.wav", swapError},
        {"sounds/cs.wav", thunder},
        {"sounds/bz.wav", boom},
        {"sounds/xr_down.wav", fruitCollected},
        {"sounds/achieve.wav", achieve},
        {"sounds/drop.wav", fruitDrop},
        {"sounds/star.wav", starChime},
    };
    return kEffects;
}

bool writeSoundEffect(OutputTree& out, const SoundEffect& effect) {
    Track t = effect.make();
    // The rate comes from the track itself, so the WAV data is described by the rate it was made
    // at.
    return out.write(effect.path, encodeWav(t.getSamples(), t.getSampleRate()));
}

}  // namespace assetgen
