#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/files/FileUtils.h"
#include "engine/sdl/SdlAudio.h"
#include "support/LogCapture.h"

#include "../files/ScratchFolder.h"

namespace {

// A PCM WAV file of `frames` frames of `bits` (8 or 16) a sample, every sample `value` as the
// file stores it.
void writeWav(const std::string& path, int rate, int channels, int bits, std::uint32_t frames,
              int value) {
    std::ofstream out(path, std::ios::binary);
    auto word = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
        }
    };
    const int bytes = bits / 8;
    std::uint32_t data = frames * static_cast<std::uint32_t>(channels * bytes);
    out << "RIFF";
    word(36 + data, 4);
    out << "WAVEfmt ";
    word(16, 4);
    word(1, 2);  // PCM
    word(static_cast<std::uint32_t>(channels), 2);
    word(static_cast<std::uint32_t>(rate), 4);
    word(static_cast<std::uint32_t>(rate * channels * bytes), 4);
    word(static_cast<std::uint32_t>(channels * bytes), 2);
    word(static_cast<std::uint32_t>(bits), 2);
    out << "data";
    word(data, 4);
    for (std::uint32_t i = 0; i < frames * static_cast<std::uint32_t>(channels); ++i) {
        word(static_cast<std::uint32_t>(value), bytes);
    }
}

// The audio on SDL's disk driver, which writes what the device plays to a file, so a test hears
// what a player would: sounds decoded, converted to the device's rate and mixed.
class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", played().c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "2", 1);
        engine::FileUtils::getInstance().setResourceRoot(scratch.path());
        std::filesystem::create_directory(scratch.file("sounds"));
    }
    void TearDown() override {
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        unsetenv("SDL_DISKAUDIODELAY");
    }
    std::string played() const { return scratch.file("played.raw"); }
    // Waits until the device has played `frames` frames (the disk driver keeps about real time).
    void waitForPlayed(std::uintmax_t frames) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        std::error_code error;
        while (std::filesystem::file_size(played(), error) < frames * 4 &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    // Stereo frames of 16-bit samples, read once the device is closed.
    std::vector<std::int16_t> samples() const {
        std::ifstream in(played(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<std::int16_t> out(bytes.size() / 2);
        std::memcpy(out.data(), bytes.data(), out.size() * 2);
        return out;
    }

    ScratchFolder scratch;
};

TEST_F(SdlAudioTest, AMonoEffectAtHalfRateIsHeardOnTheSideItIsPannedTo) {
    // Half a second at 22050 Hz, played at the device's 44100 Hz.
    writeWav(scratch.file("sounds/tone.wav"), 22050, 1, 16, 11025, 8000);
    {
        std::unique_ptr<engine::sdl::SdlAudio> audio = engine::sdl::SdlAudio::open();
        ASSERT_TRUE(audio);
        audio->setEffectsVolume(0.5f);
        EXPECT_NE(audio->playEffect("sounds/tone.wav", false, 1.0f, -1.0f, 1.0f), 0u);
        waitForPlayed(44100);
    }
    std::vector<std::int16_t> out = samples();
    std::size_t steady = 0;
    bool rightSilent = true;
    for (std::size_t i = 0; i + 1 < out.size(); i += 2) {
        steady += out[i] >= 3990 && out[i] <= 4010;
        rightSilent = rightSilent && out[i + 1] == 0;
    }
    // Most of the half second at the effect's gain times the effects volume, none of it right.
    EXPECT_GT(steady, 20000u);
    EXPECT_LE(steady, 22050u + 100u);
    EXPECT_TRUE(rightSilent);
}

TEST_F(SdlAudioTest, MusicLoopsAtItsVolumeAndStopsWhenAsked) {
    // 8-bit stereo, the other kind a WAV file may hold: 104 is -24 / 128 of full scale.
    writeWav(scratch.file("sounds/bg.wav"), 44100, 2, 8, 441, 104);
    std::unique_ptr<engine::sdl::SdlAudio> audio = engine::sdl::SdlAudio::open();
    ASSERT_TRUE(audio);
    audio->setBackgroundMusicVolume(0.5f);
    audio->playBackgroundMusic("sounds/bg.wav", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    waitForPlayed(44100 / 5);
    // A tenth of a second of track, looped well past its length.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->pauseBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio.reset();
    std::vector<std::int16_t> out = samples();
    std::size_t heard = 0;
    for (std::int16_t s : out) {
        heard += s == -3072;
    }
    EXPECT_GT(heard, 2u * 441u * 2u);
}

TEST_F(SdlAudioTest, SoundsThatCannotBeLoadedAreNamedAndPlayNothing) {
    std::ofstream(scratch.file("sounds/notwav.wav")) << "not a sound";
    testsupport::LogCapture log;
    std::unique_ptr<engine::sdl::SdlAudio> audio = engine::sdl::SdlAudio::open();
    ASSERT_TRUE(audio);
    EXPECT_NE(audio->playEffect("sounds/notwav.wav"), 0u);
    audio->playBackgroundMusic("sounds/missing.wav", true);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    std::string errors = log.takeErrors();
    EXPECT_NE(errors.find("cannot load effect 'sounds/notwav.wav'"), std::string::npos) << errors;
    EXPECT_NE(errors.find("cannot load music 'sounds/missing.wav': not found"), std::string::npos)
        << errors;
}

}  // namespace
