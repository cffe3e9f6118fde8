/*
 * Drives the recording audio through the process-wide Audio instance and checks two things: the
 * log of calls it keeps and the playback state it derives from them. Installing a back end hands
 * its ownership to Audio, so the fixture keeps a plain pointer for the recorder's own queries.
 * Passing null to setInstance destroys the installed back end and leaves a fresh recorder as the
 * default, which both the teardown and the last test rely on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/RecordingAudio.h"

namespace {

using engine::Audio;
using engine::AudioCall;
using engine::RecordingAudio;

// Turns the calls into text, so one vector comparison covers their order and parameters and a
// failure prints readable lines.
std::vector<std::string> described(const RecordingAudio& audio) {
    std::vector<std::string> lines;
    for (const AudioCall& call : audio.calls()) {
        lines.push_back(call.describe());
    }
    return lines;
}

// Installs a recorder as the process's audio for one test, as the game would find it.
class RecordingAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto owned = std::make_unique<RecordingAudio>();
        // Taken before the move, which leaves `owned` null.
        recorder = owned.get();
        Audio::setInstance(std::move(owned));
    }
    // This destroys the recorder, so `recorder` dangles from here on.
    void TearDown() override { Audio::setInstance(nullptr); }

    Audio& audio() { return Audio::getInstance(); }
    RecordingAudio* recorder = nullptr;
};

TEST_F(RecordingAudioTest, EveryCallIsRecordedInOrderWithItsParameters) {
    audio().preloadBackgroundMusic("sounds/bg.mp3");
    audio().playBackgroundMusic("sounds/bg.mp3", true);
    // Passes only the path; the expected line below shows the defaults: no loop, pitch 1, pan 0,
    // gain 1.
    unsigned click = audio().playEffect("sounds/button_click.wav");
    // These fractions are exact in binary, so they print in the short form expected below.
    unsigned pop = audio().playEffect("sounds/pop.wav", true, 1.5f, -0.5f, 0.25f);
    audio().stopEffect(pop);
    audio().pauseAllEffects();
    audio().resumeAllEffects();
    audio().stopAllEffects();
    audio().preloadEffect("sounds/bomb.wav");
    audio().unloadEffect("sounds/bomb.wav");
    audio().setEffectsVolume(0.5f);
    audio().setBackgroundMusicVolume(0.75f);
    audio().pauseBackgroundMusic();
    audio().resumeBackgroundMusic();
    audio().stopBackgroundMusic();

    // A played effect gets an id other than 0, and two plays get different ids. The ids themselves
    // are not fixed, so the expected stopEffect line is built from `pop`.
    EXPECT_NE(click, 0u);
    EXPECT_NE(click, pop);
    EXPECT_EQ(described(*recorder),
              (std::vector<std::string>{
                  "preloadBackgroundMusic sounds/bg.mp3",
                  "playBackgroundMusic sounds/bg.mp3 loop=1",
                  "playEffect sounds/button_click.wav loop=0 pitch=1 pan=0 gain=1",
                  "playEffect sounds/pop.wav loop=1 pitch=1.5 pan=-0.5 gain=0.25",
                  "stopEffect id=" + std::to_string(pop),
                  "pauseAllEffects",
                  "resumeAllEffects",
                  "stopAllEffects",
                  "preloadEffect sounds/bomb.wav",
                  "unloadEffect sounds/bomb.wav",
                  "setEffectsVolume volume=0.5",
                  "setBackgroundMusicVolume volume=0.75",
                  "pauseBackgroundMusic",
                  "resumeBackgroundMusic",
                  "stopBackgroundMusic",
              }));
    // Lists the effects that were started, even if stopped since; bomb.wav was only preloaded and
    // unloaded, so it is absent.
    EXPECT_EQ(recorder->effectsPlayed(),
              (std::vector<std::string>{"sounds/button_click.wav", "sounds/pop.wav"}));

    // Clearing drops the calls but not the state: the volume of 0.5 set above must survive.
    recorder->clear();
    EXPECT_TRUE(recorder->calls().empty());
    EXPECT_FLOAT_EQ(audio().getEffectsVolume(), 0.5f) << "clear() forgot the state";
}

TEST_F(RecordingAudioTest, MusicStateFollowsPlayPauseResumeAndStop) {
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    audio().pauseBackgroundMusic();  // nothing plays: nothing to pause
    EXPECT_FALSE(recorder->isBackgroundMusicPaused());

    audio().playBackgroundMusic("sounds/menu.mp3", true);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    EXPECT_EQ(recorder->getBackgroundMusicFile(), "sounds/menu.mp3");
    EXPECT_TRUE(recorder->isBackgroundMusicLooping());

    audio().pauseBackgroundMusic();
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    EXPECT_TRUE(recorder->isBackgroundMusicPaused());
    // Pausing keeps the track's file, unlike stopping, which empties it.
    EXPECT_EQ(recorder->getBackgroundMusicFile(), "sounds/menu.mp3");

    audio().resumeBackgroundMusic();
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());

    // Pauses first, so the new track also has to clear the paused state left by the old one.
    audio().pauseBackgroundMusic();
    audio().playBackgroundMusic("sounds/game.mp3", false);  // a new track plays at once
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    EXPECT_EQ(recorder->getBackgroundMusicFile(), "sounds/game.mp3");
    EXPECT_FALSE(recorder->isBackgroundMusicLooping());

    audio().stopBackgroundMusic();
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    EXPECT_EQ(recorder->getBackgroundMusicFile(), "");
    audio().resumeBackgroundMusic();  // a stopped track does not come back
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
}

TEST_F(RecordingAudioTest, EffectsPauseAsAWhole) {
    audio().playEffect("sounds/a.wav", true);
    audio().pauseAllEffects();
    EXPECT_TRUE(recorder->areEffectsPaused());
    audio().resumeAllEffects();
    EXPECT_FALSE(recorder->areEffectsPaused());
    // Pauses again so that stopAllEffects has a flag to clear; after the resume above it would be
    // false anyway.
    audio().pauseAllEffects();
    audio().stopAllEffects();
    EXPECT_FALSE(recorder->areEffectsPaused());
}

TEST_F(RecordingAudioTest, VolumesStayWithinZeroAndOne) {
    // Pairs of the volume given and the volume kept: 1.7 is cut to 1 and -0.2 raised to 0. NaN
    // compares false with everything, so a plain range check can let it through; it must become 0.
    const std::pair<float, float> cases[] = {{0.3f, 0.3f}, {1.0f, 1.0f},  {0.0f, 0.0f},
                                             {1.7f, 1.0f}, {-0.2f, 0.0f}, {NAN, 0.0f}};
    for (const auto& [given, kept] : cases) {
        audio().setBackgroundMusicVolume(given);
        audio().setEffectsVolume(given);
        EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), kept) << given;
        EXPECT_FLOAT_EQ(audio().getEffectsVolume(), kept) << given;
    }
}

TEST(AudioInstanceTest, DefaultIsARecorderAndABackEndCanReplaceIt) {
    // Drops whatever was installed before, so the test starts from the default with no calls
    // noted.
    Audio::setInstance(nullptr);
    auto* recorder = dynamic_cast<RecordingAudio*>(&Audio::getInstance());
    ASSERT_NE(recorder, nullptr);
    Audio::getInstance().playEffect("sounds/x.wav");
    EXPECT_EQ(recorder->effectsPlayed(), std::vector<std::string>{"sounds/x.wav"});

    // A back end of its own kind, installed the way the SDL mixer is.
    class CountingAudio : public RecordingAudio {
    public:
        // Counts through a reference because the object itself is gone by the time the count is
        // read.
        explicit CountingAudio(int& destroyed) : destroyed(destroyed) {}
        ~CountingAudio() override { ++destroyed; }

    private:
        // Refers to a local of the test, so the back end must be destroyed before the test
        // returns; the setInstance(nullptr) below sees to that.
        int& destroyed;
    };
    int destroyed = 0;
    auto backEnd = std::make_unique<CountingAudio>(destroyed);
    // Kept for comparing addresses, since the move empties `backEnd`.
    Audio* installed = backEnd.get();
    Audio::setInstance(std::move(backEnd));
    EXPECT_EQ(&Audio::getInstance(), installed);
    Audio::setInstance(nullptr);
    EXPECT_EQ(destroyed, 1) << "the replaced back end was not destroyed";
    EXPECT_NE(&Audio::getInstance(), installed);
    // The default is a new recorder, not the first one brought back: the x.wav call is no longer
    // in it. The cast to a reference throws if it is of another type, which fails the test.
    EXPECT_TRUE(dynamic_cast<RecordingAudio&>(Audio::getInstance()).calls().empty());
}

}  // namespace
