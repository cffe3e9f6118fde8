/*
 * Checks what AppDelegate does to the engine at launch and when the app leaves and re-enters the
 * foreground. Every test launches the delegate with a chosen frame size, then reads the outcome
 * from the engine's process-wide singletons, from a bridge that records messages and notch
 * queries, or from an audio object that records playback. Screen shapes and life counts run as
 * tables, one launch per row. The singletons outlive a test, so setup and teardown reset them, and
 * a test that launches twice resets the director in between.
 */
#include "AppDelegate.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "GameData.h"
#include "MainScene.h"
#include "RecordFixture.h"
#include "RecordingJavaBridge.h"
#include "engine/analytics/AnalyticsPlugin.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/render/FontRasterizer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/sdl/SdlFontRasterizer.h"
#include "engine/sdl/SdlImageCodec.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "passmode/PassGameData.h"

namespace {

// Launches the real application object over a fresh store, as the back end does: the frame
// size is known, then the engine calls the launch operation.
class AppDelegateTest : public RecordFixture {
protected:
    void SetUp() override {
        RecordFixture::SetUp();
        engine::Director::getInstance().reset();
        // The first scene is the real main menu, drawn from the build's resource tree.
        engine::sdl::installImageCodec();
        // The engine is given the address of a fixture member, so TearDown has to clear it before
        // the fixture is destroyed.
        engine::FontRasterizer::setInstance(&fonts);
        engine::FileUtils::getInstance().setResourceRoot(JELLYRUN_RESOURCE_DIR);
        setLanguage("en");
        auto recorder = std::make_unique<engine::RecordingAudio>();
        // Taken before the move hands ownership to engine::Audio; the pointer is good only while
        // that recorder stays installed.
        audio = recorder.get();
        engine::Audio::setInstance(std::move(recorder));
    }
    void TearDown() override {
        // Reset first, so that what the director releases into the autorelease pool is freed by
        // the drain while the frames and the font rasterizer are still there.
        engine::Director::getInstance().reset();
        engine::AutoreleasePool::getInstance().drain();
        engine::SpriteFrameCache::getInstance().removeSpriteFrames();
        engine::FontRasterizer::setInstance(nullptr);
        // A launch fills the search paths and the filename dictionary; both are replaced here so
        // that the next test does not find files through them.
        engine::FileUtils::getInstance().setSearchPaths({""});
        engine::FileUtils::getInstance().setFilenameLookupDictionary({});
        RecordFixture::TearDown();
    }

    // Call this before launch, which picks the search paths by language. The hook keeps its own
    // copy of the string, as it runs after this function has returned.
    void setLanguage(const std::string& language) {
        engine::platform::Hooks hooks;
        hooks.deviceLanguage = [language] { return language; };
        engine::platform::setHooks(hooks);
    }

    bool launch(float width, float height) {
        engine::Director::getInstance().setFrameSize(engine::Size(width, height));
        return app.applicationDidFinishLaunching();
    }

    AppDelegate app;
    engine::sdl::SdlFontRasterizer fonts;
    RecordingJavaBridge java;
    engine::RecordingAudio* audio = nullptr;
};

// One screen and the outcome expected of it. `notch` is what the bridge answers if asked, and
// `expectedQueries` how often it must be asked, which tells a skipped question from one answered
// "no".
struct ScreenCase {
    const char* name;
    float width;
    float height;
    bool notch;
    int expectedQueries;
    float designHeight;
    engine::ResolutionPolicy policy;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ScreenCase& c, std::ostream* out) {
    *out << c.name;
}

class DesignResolution : public AppDelegateTest,
                         public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(DesignResolution, FollowsTheScreensShapeAndNotch) {
    const ScreenCase& c = GetParam();
    java.notch = c.notch;
    ASSERT_TRUE(launch(c.width, c.height));
    engine::Director& director = engine::Director::getInstance();
    EXPECT_EQ(java.notchQueries, c.expectedQueries);
    EXPECT_EQ(director.getDesignResolutionSize().width, 320.0f);
    EXPECT_NEAR(director.getDesignResolutionSize().height, c.designHeight, 0.01f);
    EXPECT_EQ(director.getResolutionPolicy(), c.policy);
}

// 1920 / 1080 is 1.78 and 1800 / 1000 exactly 1.8: neither may ask, although both rows have a
// notch. 2340 / 1080 is 2.17, which asks once and lets the answer pick the policy. The names
// become test names, where GoogleTest takes letters, digits and underscores, hence "1_78".
INSTANTIATE_TEST_SUITE_P(
    Screens, DesignResolution,
    ::testing::Values(ScreenCase{"Ratio1_78NeverAsks", 1080, 1920, true, 0, 480,
                                 engine::ResolutionPolicy::FixedWidth},
                      ScreenCase{"RatioExactly1_8IsFixedWidth", 1000, 1800, true, 0, 480,
                                 engine::ResolutionPolicy::FixedWidth},
                      ScreenCase{"TallWithNotchShowsAll", 1080, 2340, true, 1, 639.333f,
                                 engine::ResolutionPolicy::ShowAll},
                      ScreenCase{"TallWithoutNotchIsFixedWidth", 1080, 2340, false, 1, 480,
                                 engine::ResolutionPolicy::FixedWidth}),
    [](const auto& info) { return std::string(info.param.name); });

// The screen has the tall shape that does ask, so a missing bridge must count as "no notch" and
// give the same policy as the tall row without one.
TEST_F(AppDelegateTest, WithoutAJavaSideTheNotchAnswerIsNo) {
    JavaBridge::install(nullptr);
    ASSERT_TRUE(launch(1080, 2340));
    EXPECT_EQ(engine::Director::getInstance().getResolutionPolicy(),
              engine::ResolutionPolicy::FixedWidth);
    JavaBridge::install(&java);
}

TEST_F(AppDelegateTest, LaunchConfiguresTheEngineAndRunsTheFirstScene) {
    ASSERT_TRUE(launch(640, 960));
    engine::Director& director = engine::Director::getInstance();
    EXPECT_EQ(director.getContentScaleFactor(), 2.0f);
    EXPECT_DOUBLE_EQ(director.getAnimationInterval(), 1.0 / 60);
    ASSERT_NE(director.getRunningScene(), nullptr);
    ASSERT_EQ(director.getRunningScene()->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<MainScene*>(director.getRunningScene()->getChildren()[0]), nullptr);
    EXPECT_NE(engine::SpriteFrameCache::getInstance().getSpriteFrameByName("images/bg_toast.png"),
              nullptr);
    // The .ccbi name is only a key here: the lookup dictionary filled at launch turns it into the
    // path of a JSON file.
    EXPECT_EQ(engine::FileUtils::getInstance().lookupFilename("MainScene.ccbi"),
              "ccb/MainScene.json");
    EXPECT_TRUE(java.messages.empty());
}

// The lists are in search order, so Chinese files come before the English ones kept as a fallback.
// The second launch must replace the first list, not add to it.
TEST_F(AppDelegateTest, SearchPathsByDeviceLanguage) {
    ASSERT_TRUE(launch(640, 960));
    EXPECT_EQ(engine::FileUtils::getInstance().getSearchPaths(),
              (std::vector<std::string>{"./", "share/Localized_en"}));
    engine::Director::getInstance().reset();
    setLanguage("zh");
    ASSERT_TRUE(launch(640, 960));
    EXPECT_EQ(engine::FileUtils::getInstance().getSearchPaths(),
              (std::vector<std::string>{"./", "share/Localized_zh", "share/Localized_en"}));
}

TEST_F(AppDelegateTest, WordedPicturesAreTheOnesOfTheDevicesLanguage) {
    for (const std::string language : {"en", "zh"}) {
        engine::Director::getInstance().reset();
        // The frame cache is separate from the director, so frames the previous language left
        // under the same names could otherwise answer the lookup below.
        engine::SpriteFrameCache::getInstance().removeSpriteFrames();
        setLanguage(language);
        ASSERT_TRUE(launch(640, 960));
        engine::FileUtils& files = engine::FileUtils::getInstance();
        const std::string folder = "share/Localized_" + language + "/";
        const std::string menuPicture = files.fullPathForFilename("images/menu_classic.png");
        EXPECT_NE(menuPicture.find(folder + "images/menu_classic.png"), std::string::npos)
            << menuPicture;
        engine::SpriteFrame* praise =
            engine::SpriteFrameCache::getInstance().getSpriteFrameByName("text/god.png");
        ASSERT_NE(praise, nullptr) << language;
        // The language's own picture file stands in for the frame of its (not yet decoded) sheet.
        EXPECT_EQ(praise->getTexture(),
                  engine::TextureCache::getInstance().getTextureForKey(folder + "text/god.png"))
            << language;
    }
}

// One state of the lives and the reminder switch, with the exact messages, in order, that going to
// the background must send.
struct BackgroundCase {
    const char* name;
    int lives;
    bool notify;
    std::vector<std::string> messages;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const BackgroundCase& c, std::ostream* out) {
    *out << c.name;
}

class GoingToTheBackground : public AppDelegateTest,
                             public ::testing::WithParamInterface<BackgroundCase> {};

TEST_P(GoingToTheBackground, SchedulesTheFullLivesReminder) {
    const BackgroundCase& c = GetParam();
    ASSERT_TRUE(launch(640, 960));
    passmode::PassGameData::getInstance()->setLifeCount(c.lives);
    passmode::PassGameData::getInstance()->setNotify(c.notify);
    app.applicationDidEnterBackground();
    EXPECT_EQ(java.messages, c.messages);
    EXPECT_FALSE(engine::Director::getInstance().isAnimating());
    // The system may kill a background app without notice, so saved data has to be written out by
    // this point.
    EXPECT_FALSE(engine::UserDefault::getInstance().hasUnflushedWrites());

    // Cleared so that only the return is checked: it sends one cancel in every row, even where no
    // alarm was started.
    java.messages.clear();
    app.applicationWillEnterForeground();
    EXPECT_EQ(java.messages,
              std::vector<std::string>{R"({"calling_method_name":"canncelAllAlarm"})"});
    EXPECT_TRUE(engine::Director::getInstance().isAnimating());
}

// Each life short of six adds 1500 seconds: three lives give 3 * 1500 = 4500, none gives 6 * 1500
// = 9000. The old alarm is cancelled before the new one starts, while full lives or reminders off
// send nothing, not even the cancel.
INSTANTIATE_TEST_SUITE_P(
    Lives, GoingToTheBackground,
    ::testing::Values(
        BackgroundCase{"FullLivesSendNothing", 6, true, {}},
        BackgroundCase{
            "ThreeLives",
            3,
            true,
            {R"({"calling_method_name":"canncelAllAlarm"})",
             R"({"calling_method_name":"startAlarm","calling_method_params":{"delaySeconds":"4500"}})"}},
        BackgroundCase{
            "FiveLives",
            5,
            true,
            {R"({"calling_method_name":"canncelAllAlarm"})",
             R"({"calling_method_name":"startAlarm","calling_method_params":{"delaySeconds":"1500"}})"}},
        BackgroundCase{
            "NoLives",
            0,
            true,
            {R"({"calling_method_name":"canncelAllAlarm"})",
             R"({"calling_method_name":"startAlarm","calling_method_params":{"delaySeconds":"9000"}})"}},
        BackgroundCase{"RemindersOff", 3, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppDelegateTest, BackgroundPausesAllSoundAndTheForegroundResumesIt) {
    ASSERT_TRUE(launch(640, 960));
    g_pAnalytics->startSession("");
    audio->playBackgroundMusic("sounds/bg1.mp3", true);
    app.applicationDidEnterBackground();
    EXPECT_TRUE(audio->isBackgroundMusicPaused());
    EXPECT_TRUE(audio->areEffectsPaused());
    EXPECT_FALSE(g_pAnalytics->isSessionActive());
    app.applicationWillEnterForeground();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_FALSE(audio->areEffectsPaused());
    EXPECT_TRUE(g_pAnalytics->isSessionActive());
}

// With music off, effects stay paused too on the way back, and only the animation restarts. The
// recorder is told to play directly, so there is music to pause despite the switch.
TEST_F(AppDelegateTest, WithMusicOffTheForegroundLeavesSoundPaused) {
    ASSERT_TRUE(launch(640, 960));
    GameData::getInstance()->setMusicOn(false);
    audio->playBackgroundMusic("sounds/bg1.mp3", true);
    app.applicationDidEnterBackground();
    app.applicationWillEnterForeground();
    EXPECT_TRUE(audio->isBackgroundMusicPaused());
    EXPECT_TRUE(audio->areEffectsPaused());
    EXPECT_TRUE(engine::Director::getInstance().isAnimating());
}

}  // namespace
