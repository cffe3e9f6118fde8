#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/SoundMixer.h"

namespace {

using engine::SoundMixer;
using engine::SoundSamples;

// A sound holding one value in every sample: `frames` long, mono or stereo.
std::shared_ptr<const SoundSamples> level(std::int16_t value, std::size_t frames,
                                          int channels = 1) {
    auto sound = std::make_shared<SoundSamples>();
    sound->channels = channels;
    sound->samples.assign(frames * static_cast<std::size_t>(channels), value);
    return sound;
}

// What the mixer writes for `frames` stereo frames.
std::vector<std::int16_t> mixed(SoundMixer& mixer, std::size_t frames) {
    std::vector<std::int16_t> out(2 * frames, 12345);
    mixer.mix(out.data(), frames);
    return out;
}

// Left and right of one frame.
std::vector<std::int16_t> frame(const std::vector<std::int16_t>& out, std::size_t index) {
    return {out[2 * index], out[2 * index + 1]};
}

using Frame = std::vector<std::int16_t>;

TEST(SoundMixerTest, EffectsPlayAtTheirGainAndPanThenEnd) {
    struct Case {
        const char* name;
        float gain;
        float pan;
        Frame heard;
    };
    const Case cases[] = {
        {"centre at full gain", 1.0f, 0.0f, {1000, 1000}},
        {"half gain", 0.5f, 0.0f, {500, 500}},
        {"hard left", 1.0f, -1.0f, {1000, 0}},
        {"hard right", 1.0f, 1.0f, {0, 1000}},
        {"half right", 1.0f, 0.5f, {500, 1000}},
        {"gain and pan beyond their ranges", 3.0f, -7.0f, {1000, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoundMixer mixer;
        ASSERT_TRUE(mixer.playEffect(1, level(1000, 300), false, c.gain, c.pan));
        // 300 frames over two blocks of the mixer, then silence.
        std::vector<std::int16_t> out = mixed(mixer, 400);
        EXPECT_EQ(frame(out, 0), c.heard);
        EXPECT_EQ(frame(out, 299), c.heard);
        EXPECT_EQ(frame(out, 300), (Frame{0, 0}));
        EXPECT_EQ(frame(mixed(mixer, 1), 0), (Frame{0, 0}));
    }
}

TEST(SoundMixerTest, VoicesAddUpStereoKeepsItsSidesAndLoudSumsClip) {
    SoundMixer mixer;
    auto stereo = std::make_shared<SoundSamples>();
    stereo->channels = 2;
    stereo->samples = {100, -200, 100, -200};
    mixer.playEffect(1, stereo, false, 1.0f, 0.0f);
    mixer.playEffect(2, level(30000, 4), false, 1.0f, 0.0f);
    mixer.playEffect(3, level(30000, 4), false, 1.0f, 0.0f);
    mixer.playEffect(4, level(-30000, 4), true, 1.0f, 1.0f);
    std::vector<std::int16_t> out = mixed(mixer, 1);
    EXPECT_EQ(frame(out, 0), (Frame{32767, 29800}));

    SoundMixer low;
    low.playEffect(1, level(-30000, 4), false, 1.0f, 0.0f);
    low.playEffect(2, level(-30000, 4), false, 1.0f, 0.0f);
    EXPECT_EQ(frame(mixed(low, 1), 0), (Frame{-32768, -32768}));
}

TEST(SoundMixerTest, ALoopingEffectWrapsUntilStopped) {
    SoundMixer mixer;
    auto ramp = std::make_shared<SoundSamples>();
    ramp->samples = {1, 2, 3};
    mixer.playEffect(7, ramp, true, 1.0f, -1.0f);
    std::vector<std::int16_t> out = mixed(mixer, 7);
    std::vector<std::int16_t> left;
    for (std::size_t i = 0; i < 7; ++i) {
        left.push_back(out[2 * i]);
    }
    EXPECT_EQ(left, (std::vector<std::int16_t>{1, 2, 3, 1, 2, 3, 1}));
    mixer.stopEffect(8);  // another id: it plays on
    EXPECT_EQ(frame(mixed(mixer, 1), 0), (Frame{2, 0}));
    mixer.stopEffect(7);
    EXPECT_EQ(frame(mixed(mixer, 1), 0), (Frame{0, 0}));
}

// A sound at half the mixer's rate is heard for twice as many frames, the frames between its own
// interpolated; a looping one leads from its last frame back into its first.
TEST(SoundMixerTest, SoundsAtAnotherRateAreStretchedBetweenTheirFrames) {
    auto ramp = std::make_shared<SoundSamples>();
    ramp->samples = {0, 100, -100};
    ramp->rate = 22050;
    SoundMixer mixer(44100);
    mixer.playEffect(1, ramp, false, 1.0f, -1.0f);
    mixer.playMusic(ramp, true);
    mixer.setMusicVolume(0.5f);
    std::vector<std::int16_t> out = mixed(mixer, 8);
    std::vector<std::int16_t> left, right;
    for (std::size_t i = 0; i < 8; ++i) {
        left.push_back(out[2 * i]);
        right.push_back(out[2 * i + 1]);
    }
    // Left: the effect, which holds its last frame and ends, plus the music.
    EXPECT_EQ(left, (std::vector<std::int16_t>{0, 75, 150, 0, -150, -125, 0, 25}));
    EXPECT_EQ(right, (std::vector<std::int16_t>{0, 25, 50, 0, -50, -25, 0, 25}));

    // Twice the mixer's rate skips every other frame.
    auto fast = std::make_shared<SoundSamples>();
    fast->samples = {1, 2, 3, 4, 5};
    fast->rate = 88200;
    SoundMixer quick(44100);
    quick.playEffect(1, fast, false, 1.0f, 1.0f);
    out = mixed(quick, 4);
    EXPECT_EQ((std::vector<std::int16_t>{out[1], out[3], out[5], out[7]}),
              (std::vector<std::int16_t>{1, 3, 5, 0}));
}

TEST(SoundMixerTest, AllVoicesBusyDropsTheNextEffectUntilOneEnds) {
    SoundMixer mixer;
    auto shortSound = level(1, 10);
    auto longSound = level(1, 1000);
    ASSERT_TRUE(mixer.playEffect(1, shortSound, false, 1.0f, 0.0f));
    for (unsigned id = 2; id <= SoundMixer::kEffectVoices; ++id) {
        ASSERT_TRUE(mixer.playEffect(id, longSound, false, 1.0f, 0.0f));
    }
    EXPECT_FALSE(mixer.playEffect(99, longSound, false, 1.0f, 0.0f));
    EXPECT_EQ(frame(mixed(mixer, 1), 0), (Frame{16, 16}));
    // The short one has ended by the tenth frame and freed its voice.
    mixed(mixer, 9);
    EXPECT_TRUE(mixer.playEffect(100, longSound, false, 1.0f, 0.0f));
    EXPECT_FALSE(mixer.playEffect(101, longSound, false, 1.0f, 0.0f));
    // Unloading a sound stops every voice of it.
    mixer.stopEffectsOf(longSound.get());
    EXPECT_EQ(frame(mixed(mixer, 1), 0), (Frame{0, 0}));
    EXPECT_TRUE(mixer.playEffect(102, shortSound, false, 1.0f, 0.0f));
}

TEST(SoundMixerTest, PausedEffectsGoOnWhereTheyStopped) {
    SoundMixer mixer;
    auto ramp = std::make_shared<SoundSamples>();
    ramp->samples = {10, 20, 30};
    mixer.playEffect(1, ramp, false, 1.0f, 0.0f);
    mixer.playMusic(level(5, 100), true);
    EXPECT_EQ(frame(mixed(mixer, 1), 0), (Frame{15, 15}));
    mixer.setEffectsPaused(true);
    EXPECT_EQ(frame(mixed(mixer, 1), 0), (Frame{5, 5}));  // the music plays on
    mixer.setEffectsPaused(false);
    EXPECT_EQ(frame(mixed(mixer, 1), 0), (Frame{25, 25}));
    mixer.stopAllEffects();
    EXPECT_EQ(frame(mixed(mixer, 1), 0), (Frame{5, 5}));
}

TEST(SoundMixerTest, MusicFollowsItsVolumePauseAndEnd) {
    SoundMixer mixer;
    EXPECT_FALSE(mixer.isMusicPlaying());
    auto ramp = std::make_shared<SoundSamples>();
    ramp->samples = {100, 200, 300, 400};
    mixer.setMusicVolume(0.5f);
    mixer.playMusic(ramp, false);
    EXPECT_TRUE(mixer.isMusicPlaying());
    EXPECT_EQ(frame(mixed(mixer, 1), 0), (Frame{50, 50}));
    mixer.setMusicPaused(true);
    EXPECT_FALSE(mixer.isMusicPlaying());
    EXPECT_EQ(frame(mixed(mixer, 1), 0), (Frame{0, 0}));
    mixer.setMusicPaused(false);
    mixer.setMusicVolume(1.0f);  // heard at once, mid-track
    EXPECT_EQ(frame(mixed(mixer, 1), 0), (Frame{200, 200}));
    // The track ends after its last frame: nothing plays then.
    std::vector<std::int16_t> out = mixed(mixer, 3);
    EXPECT_EQ(frame(out, 1), (Frame{400, 400}));
    EXPECT_EQ(frame(out, 2), (Frame{0, 0}));
    EXPECT_FALSE(mixer.isMusicPlaying());

    // A new track replaces a paused one and plays at once; stop ends it.
    mixer.playMusic(level(7, 10), true);
    mixer.setMusicPaused(true);
    mixer.playMusic(level(9, 10), true);
    EXPECT_TRUE(mixer.isMusicPlaying());
    EXPECT_EQ(frame(mixed(mixer, 1), 0), (Frame{9, 9}));
    mixer.stopMusic();
    EXPECT_FALSE(mixer.isMusicPlaying());
    EXPECT_EQ(frame(mixed(mixer, 1), 0), (Frame{0, 0}));
}

}  // namespace
