// The desktop window drawing on the GPU, in process on Xvfb: the main menu running in a real
// SdlWindow while the window is resized or its GL context goes away.

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "engine/director/Director.h"
#include "engine/render/GpuRenderer.h"
#include "engine/render/Image.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/gpu/GlTexture.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/session/RunSession.h"
#include "harness/HeadlessGame.h"
#include "harness/RenderParity.h"
#include "support/HeadlessEngineTest.h"

namespace engine {
namespace {

class GpuWindowTest : public testsupport::HeadlessEngineTest {
protected:
    void SetUp() override {
        HeadlessEngineTest::SetUp();
        game.emplace(harness::HeadlessGame::Options{JELLYRUN_RESOURCE_DIR, 1});
        ASSERT_TRUE(game->launch({540, 960}));
        window.emplace();
        ASSERT_TRUE(window->open("GpuWindowTest", 540, 960, true));
        ASSERT_NE(window->getGpuRenderer(), nullptr) << window->getGpuRefusal();
        Director::getInstance().setRenderer(window->getGpuRenderer());
    }
    void TearDown() override {
        Director::getInstance().setRenderer(nullptr);
        window.reset();
        game.reset();
        HeadlessEngineTest::TearDown();
    }

    // Runs the window's own loop for `frames` frames, doing `midway` after the first half.
    void runFrames(int frames, const std::function<void()>& midway) {
        RunSession session;
        int done = 0;
        window->run(session, software, [&] {
            if (++done == frames / 2) {
                midway();
            }
            return done >= frames;
        });
    }

    // What the window drew last, beside the software renderer's picture of the same frame.
    void expectTheSoftwarePicture() {
        Director::getInstance().drawScene(software);
        harness::PictureDifference d =
            harness::comparePictures(software.toImage(), window->getGpuRenderer()->toImage(), 0);
        ASSERT_TRUE(d.sameSize);
        EXPECT_LE(d.largest, harness::RenderParity::kTolerance)
            << "at (" << d.x << ", " << d.y << ")";
    }

    std::optional<harness::HeadlessGame> game;
    std::optional<sdl::SdlWindow> window;
    SoftwareRenderer software;
};

TEST_F(GpuWindowTest, AResizedWindowDrawsTheSoftwarePictureAtItsNewSize) {
    Size before = Director::getInstance().getFrameSize();
    runFrames(40, [] { SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 400, 760); });
    Size after = Director::getInstance().getFrameSize();
    ASSERT_NE(after, before) << "the window's new size reached the frame";
    EXPECT_EQ(window->getGpuRenderer()->getWidth(), static_cast<int>(after.width));
    EXPECT_EQ(window->getGpuRenderer()->getHeight(), static_cast<int>(after.height));
    expectTheSoftwarePicture();
}

TEST_F(GpuWindowTest, AContextLostMidSceneIsMadeAgainWithEverythingItHeld) {
    std::size_t uploads = 0;
    runFrames(40, [&] {
        uploads = gpu::GlTexture::getUploads();
        // As a phone's context goes while the app is away: the window finds none current.
        SDL_GL_MakeCurrent(SDL_GL_GetCurrentWindow(), nullptr);
    });
    EXPECT_GT(gpu::GlTexture::getUploads(), uploads) << "the textures went up again";
    expectTheSoftwarePicture();
}

}  // namespace
}  // namespace engine
