// The GPU renderer on a real GL ES 2.0 context (Xvfb's Mesa): shapes drawn by both renderers,
// draw calls, texture uploads, a resized frame and a lost context. Needs a display: the test
// command runs it under scripts/with-display.sh.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/render/GpuRenderer.h"
#include "engine/render/Image.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gpu/GlTexture.h"
#include "harness/HeadlessGame.h"
#include "harness/RenderParity.h"
#include "support/HeadlessEngineTest.h"

namespace engine {
namespace {

// The frame both renderers draw in the shape tests. A width of 96 also holds exactly twelve of the
// 8-unit quads used by the batching test.
constexpr int kWidth = 96;
constexpr int kHeight = 80;

using Drawing = std::function<void(Renderer&)>;

// A picture of `w` × `h` texels from a colour for each texel.
RefPtr<Texture2D> texture(int w, int h, const std::function<Color4B(int, int)>& colour) {
    // Texels are stored row by row as red, green, blue and alpha, so the x loop has to be the
    // inner one.
    std::vector<std::uint8_t> bytes;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Color4B c = colour(x, y);
            bytes.insert(bytes.end(), {c.r, c.g, c.b, c.a});
        }
    }
    RefPtr<Texture2D> made = Texture2D::create(Image(w, h, std::move(bytes)));
    // Draining drops the pool's hold on the new texture and leaves the returned pointer as its
    // owner. Without this a later reset() would not free the texture at once, which the upload
    // test relies on.
    AutoreleasePool::getInstance().drain();
    return made;
}

// A shaded disc, transparent around it, with a soft rim: filtering and thresholds show.
RefPtr<Texture2D> disc() {
    return texture(16, 16, [](int x, int y) {
        // The centre lies between texels, at (7.5, 7.5), and alpha falls from full to nothing
        // between radius 7 and 8. Texel (7, 7) is opaque, (0, 7) at radius 7.52 gets alpha 123,
        // and the corners get 0.
        float r = std::hypot(static_cast<float>(x) - 7.5f, static_cast<float>(y) - 7.5f);
        auto alpha = static_cast<std::uint8_t>(std::clamp(8.0f - r, 0.0f, 1.0f) * 255);
        return Color4B{static_cast<std::uint8_t>(40 + 12 * x), 200,
                       static_cast<std::uint8_t>(250 - 10 * y), alpha};
    });
}

// Two frames of a sheet side by side: red on the left, blue on the right.
RefPtr<Texture2D> sheet() {
    return texture(16, 8, [](int x, int) {
        return x < 8 ? Color4B{230, 30, 30, 255} : Color4B{30, 30, 230, 255};
    });
}

// Two triangles covering r, with uv as the part of the picture to show. Positions grow upwards but
// texture rows run from the top down, so the upper corners take the smaller v; swapping them would
// turn the picture upside down.
std::vector<Vertex> quad(Rect r, Rect uv, Color4B colour = {255, 255, 255, 255}) {
    Vertex tl{{r.getMinX(), r.getMaxY()}, {uv.getMinX(), uv.getMinY()}, colour};
    Vertex tr{{r.getMaxX(), r.getMaxY()}, {uv.getMaxX(), uv.getMinY()}, colour};
    Vertex bl{{r.getMinX(), r.getMinY()}, {uv.getMinX(), uv.getMaxY()}, colour};
    Vertex br{{r.getMaxX(), r.getMinY()}, {uv.getMaxX(), uv.getMaxY()}, colour};
    return {tl, tr, bl, tr, br, bl};
}

// Turns the corners anticlockwise about the middle of the frame, (48, 40), not about the shape's
// own centre. At 90 degrees the corner (58, 40) goes to (48, 50).
std::vector<Vertex> turned(std::vector<Vertex> v, float degrees) {
    float a = degrees * 3.14159265f / 180, cx = kWidth / 2.0f, cy = kHeight / 2.0f;
    for (Vertex& corner : v) {
        float x = corner.position.x - cx, y = corner.position.y - cy;
        corner.position = {cx + x * std::cos(a) - y * std::sin(a),
                           cy + x * std::sin(a) + y * std::cos(a)};
    }
    return v;
}

const Rect kWhole(0, 0, 1, 1);

// A null texture draws the vertex colours alone.
void draw(Renderer& r, const Texture2D* t, const std::vector<Vertex>& v,
          BlendMode blend = BlendMode::Normal) {
    r.drawTriangles(t, v.data(), v.size(), blend);
}

// Draws one whole frame and reads it back after endFrame. The visible rectangle has the same size
// as the frame, so one unit is one pixel and both renderers are given identical geometry.
template <class AnyRenderer>
Image drawn(AnyRenderer& renderer, const Drawing& drawing) {
    renderer.beginFrame(FrameView{Size(kWidth, kHeight), Rect(0, 0, kWidth, kHeight), 1});
    drawing(renderer);
    renderer.endFrame();
    return renderer.toImage();
}

// Gives each test the GPU renderer held by the shared parity harness. The fixture keeps a plain
// pointer and does not own it, so counters and GL objects can carry over from earlier tests; the
// tests compare against values taken at their own start.
class GpuRendererTest : public testsupport::HeadlessEngineTest {
protected:
    void SetUp() override {
        HeadlessEngineTest::SetUp();
        std::string why;
        parity = harness::RenderParity::shared(why);
        // When no context can be made, the harness returns null and the reason is printed with the
        // failure.
        ASSERT_NE(parity, nullptr) << why;
    }

    GpuRenderer& gpu() { return parity->getRenderer(); }

    harness::RenderParity* parity = nullptr;
};

struct ShapeCase {
    const char* name;
    Drawing drawing;
};

// Draws each case with both renderers and compares the pictures, with the software one as the
// reference. The largest difference may not exceed the harness's tolerance.
TEST_F(GpuRendererTest, DrawsWhatTheSoftwareRendererDraws) {
    RefPtr<Texture2D> round = disc();
    RefPtr<Texture2D> frames = sheet();
    RefPtr<Texture2D> pixelArt = texture(4, 4, [](int x, int y) {
        return (x + y) % 2 ? Color4B{255, 255, 0, 255} : Color4B{0, 120, 0, 160};
    });
    // Nearest-texel sampling: drawn at 40 × 40, each of the 4 × 4 texels becomes a hard-edged
    // block of 10 × 10 pixels.
    pixelArt->setAliasTexParameters();
    // The cases hold this plain pointer or references to the locals above, which is sound because
    // they run before this test returns.
    const Texture2D* t = round.get();
    const ShapeCase cases[] = {
        {"solid shapes with shaded corners",
         [](Renderer& r) {
             std::vector<Vertex> v = {{{5, 5}, {}, {255, 0, 0, 255}},
                                      {{90, 20}, {}, {0, 255, 0, 128}},
                                      {{30, 75}, {}, {0, 0, 255, 255}}};
             draw(r, nullptr, v);
             draw(r, nullptr, quad(Rect(40, 10, 50, 30), kWhole, {250, 250, 250, 100}));
         }},
        {"a turned, tinted, filtered picture",
         [t](Renderer& r) {
             // The square is centred on (48, 40), the point turned() rotates about, so it spins in
             // place and stays near the middle.
             draw(r, t, turned(quad(Rect(18, 10, 60, 60), kWhole, {255, 180, 120, 200}), 33));
         }},
        {"nearest texels at a whole scale",
         [&pixelArt](Renderer& r) { draw(r, pixelArt.get(), quad(Rect(8, 8, 40, 40), kWhole)); }},
        {"additive light over normal pictures",
         [t](Renderer& r) {
             draw(r, t, quad(Rect(10, 10, 60, 60), kWhole));
             // This quad overlaps the first and also runs past the right and top edges of the
             // frame, so sums of light and cutting at the border are compared together.
             draw(r, t, quad(Rect(30, 20, 80, 70), kWhole, {255, 255, 255, 200}),
                  BlendMode::Additive);
             draw(r, t, quad(Rect(35, 25, 85, 75), kWhole), BlendMode::Additive);
         }},
        {"one frame of a sheet, magnified, without its neighbour",
         [&frames](Renderer& r) {
             // The left frame ends at u = 0.5, between texels 7 and 8. Magnified 6.5 times across,
             // plain linear filtering would mix the right frame's blue into the last columns, so
             // the renderers have to agree on how that edge is sampled.
             draw(r, frames.get(), quad(Rect(4, 4, 52, 76), Rect(0, 0, 0.5f, 1)));
             draw(r, frames.get(), turned(quad(Rect(50, 10, 90, 60), Rect(0.5f, 0, 0.5f, 1)), 20));
         }},
        {"nested clip rectangles",
         [t](Renderer& r) {
             r.pushClipRect(Rect(10, 10, 60, 50));
             // Nested clips intersect: x 10 to 70 with 30 to 90, and y 10 to 60 with 0 to 70,
             // leave 30 to 70 by 10 to 60.
             r.pushClipRect(Rect(30, 0, 60, 70));
             draw(r, t, quad(Rect(0, 0, kWidth, kHeight), kWhole));
             r.popClipRect();
             // With the inner clip popped, the band must reach back to x = 10, which shows that
             // the outer clip was restored and not dropped.
             draw(r, nullptr, quad(Rect(0, 40, kWidth, 10), kWhole, {0, 0, 0, 255}));
             r.popClipRect();
             // This column starts at x = 70, exactly where the outer clip ended, so it would
             // vanish if that clip were still on.
             draw(r, nullptr, quad(Rect(70, 0, 10, kHeight), kWhole, {255, 255, 255, 255}));
         }},
        {"a plain stencil inside an inverted one, cut at an alpha threshold",
         [t](Renderer& r) {
             r.beginStencilMask();
             draw(r, t, quad(Rect(20, 10, 60, 60), kWhole));
             // Inverted, so contents show outside the disc; the threshold of 0.5 decides where its
             // soft rim stops counting as mask.
             r.endStencilMask(true, 0.5f);
             draw(r, nullptr, quad(Rect(0, 0, kWidth, kHeight), kWhole, {200, 60, 60, 255}));
             r.beginStencilMask();
             draw(r, nullptr, quad(Rect(0, 30, kWidth, 20), kWhole, {0, 0, 0, 40}));
             r.endStencilMask(false, 1);
             // Both stencils apply here: the picture shows in the band from y = 30 to 50, and
             // there only outside the disc.
             draw(r, t, quad(Rect(0, 0, kWidth, kHeight), kWhole));
             r.popStencil();
             // One stencil is left. The column ends at x = 20, where the mask quad begins, so it
             // lies wholly in the area the inverted stencil lets through.
             draw(r, nullptr, quad(Rect(0, 0, 20, kHeight), kWhole, {60, 60, 200, 255}));
             r.popStencil();
             draw(r, nullptr, quad(Rect(80, 0, 16, kHeight), kWhole, {60, 200, 60, 255}));
         }},
        {"a mask given up before it ends, and a stencil under a clip",
         [t](Renderer& r) {
             r.beginStencilMask();
             draw(r, t, quad(Rect(0, 0, 40, 40), kWhole));
             // Popping without endStencilMask abandons the mask, and the next quad has to draw as
             // if no stencil had been begun.
             r.popStencil();
             draw(r, nullptr, quad(Rect(0, 0, kWidth, 30), kWhole, {90, 90, 200, 255}));
             r.pushClipRect(Rect(20, 20, 50, 50));
             r.beginStencilMask();
             draw(r, t, quad(Rect(10, 10, 50, 50), kWhole));
             r.endStencilMask(true, 0.1f);
             // The clip goes away while the stencil stays. The mask was drawn under the clip but
             // the contents are not, so the two states have to be kept apart for the pictures to
             // match.
             r.popClipRect();
             draw(r, nullptr, quad(Rect(0, 0, kWidth, kHeight), kWhole, {250, 200, 40, 255}));
             r.popStencil();
         }},
    };
    SoftwareRenderer software;
    // An empty frame, the reference for telling whether a case drew anything.
    Image blank = drawn(software, [](Renderer&) {});
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Image expected = drawn(software, c.drawing);
        Image actual = drawn(gpu(), c.drawing);
        // The case draws something, or agreeing would prove nothing.
        ASSERT_GT(harness::comparePictures(expected, blank, 0).largest, 100);
        harness::PictureDifference d = harness::comparePictures(expected, actual, 0);
        ASSERT_TRUE(d.sameSize);
        EXPECT_LE(d.largest, harness::RenderParity::kTolerance)
            << "at (" << d.x << ", " << d.y << ")";
    }
}

// A drawing and the exact number of draw calls its frame may take.
struct BatchCase {
    const char* name;
    Drawing drawing;
    std::size_t drawCalls;
};

// Checks when the renderer may join quads into one call: a change of blend mode, clip or stencil
// splits them, and so does a change of texture where quads overlap. Only the call counts are
// checked here, not the pictures.
TEST_F(GpuRendererTest, QuadsOfOneTextureBlendAndClipGoOutInOneDrawCall) {
    RefPtr<Texture2D> a = disc();
    RefPtr<Texture2D> b = sheet();
    auto row = [](Renderer& r, const Texture2D* t, int first, int count, BlendMode blend) {
        for (int i = first; i < first + count; ++i) {
            // Lays quads out in 8 × 8 cells, twelve to a row. Quad 50 lands at (16, 32), and quad
            // 99 in the ninth row, ending at y = 72, still inside the frame.
            float x = static_cast<float>(i % 12) * 8, y = static_cast<float>(i / 12) * 8;
            draw(r, t, quad(Rect(x, y, 8, 8), kWhole), blend);
        }
    };
    const BatchCase cases[] = {
        {"100 quads of one texture",
         [&](Renderer& r) { row(r, a.get(), 0, 100, BlendMode::Normal); }, 1},
        {"100 solid quads", [&](Renderer& r) { row(r, nullptr, 0, 100, BlendMode::Normal); }, 1},
        {"two textures taking turns on one spot",
         [&](Renderer& r) {
             // The quads cover one another, so their order shows and none can be moved to join an
             // earlier one of the same texture: ten quads, ten calls.
             for (int i = 0; i < 10; ++i) {
                 row(r, i % 2 ? a.get() : b.get(), 0, 1, BlendMode::Normal);
             }
         },
         10},
        {"two textures taking turns in columns side by side, as the board's tiles do",
         [&](Renderer& r) {
             // The columns meet at x = 8 without overlapping, so the order between them does not
             // show. The 40 quads can be gathered by texture into two calls although the textures
             // alternate.
             for (int i = 0; i < 20; ++i) {
                 float y = static_cast<float>(i) * 4;
                 draw(r, a.get(), quad(Rect(0, y, 8, 4), kWhole));
                 draw(r, b.get(), quad(Rect(8, y, 8, 4), kWhole));
             }
         },
         2},
        {"normal then additive",
         [&](Renderer& r) {
             row(r, a.get(), 0, 50, BlendMode::Normal);
             row(r, a.get(), 50, 50, BlendMode::Additive);
         },
         2},
        {"a clip pushed halfway",
         [&](Renderer& r) {
             row(r, a.get(), 0, 50, BlendMode::Normal);
             // Quads drawn before the push must not be cut by the new clip, so they have to go out
             // in a call of their own.
             r.pushClipRect(Rect(0, 0, 50, 50));
             row(r, a.get(), 50, 50, BlendMode::Normal);
             r.popClipRect();
         },
         2},
        {"an inverted stencil: lift, mask, contents, lower",
         [&](Renderer& r) {
             // The four mask quads share one call and the 60 content quads another. The inverted
             // stencil adds one call before the mask and one when it is popped.
             r.beginStencilMask();
             row(r, a.get(), 0, 4, BlendMode::Normal);
             r.endStencilMask(true, 0.5f);
             row(r, b.get(), 0, 60, BlendMode::Normal);
             r.popStencil();
         },
         4},
    };
    for (const BatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        drawn(gpu(), c.drawing);
        // The count belongs to the last frame alone, which is why nothing is reset between cases.
        EXPECT_EQ(gpu().getDrawCalls(), c.drawCalls);
    }
}

TEST_F(GpuRendererTest, ATextureGoesUpOnceAndIsFreedWithItsEngineTexture) {
    RefPtr<Texture2D> t = disc();
    // The counter covers uploads by all textures, so the test works with the increase from here.
    std::size_t before = gpu::GlTexture::getUploads();
    Drawing drawing = [&t](Renderer& r) { draw(r, t.get(), quad(Rect(0, 0, 40, 40), kWhole)); };
    drawn(gpu(), drawing);
    // The second frame finds the texture already on the GPU and must add no upload.
    drawn(gpu(), drawing);
    EXPECT_EQ(gpu::GlTexture::getUploads(), before + 1);

    auto* upload = dynamic_cast<gpu::GlTexture*>(t->getUpload());
    ASSERT_NE(upload, nullptr);
    GLuint name = upload->getName();
    // The function is fetched through the context's own loader, so the GL driver itself says
    // whether a texture name is alive.
    auto isTexture =
        reinterpret_cast<PFNGLISTEXTUREPROC>(parity->getContext().loader()("glIsTexture"));
    ASSERT_NE(isTexture, nullptr);
    EXPECT_TRUE(isTexture(name));

    // New texels go up again, and show.
    Image first = drawn(gpu(), drawing);
    // Replacing the texels makes the existing upload stale; the next draw has to send the new
    // single dark texel.
    t->init(Image(1, 1, {10, 20, 30, 255}));
    Image second = drawn(gpu(), drawing);
    EXPECT_EQ(gpu::GlTexture::getUploads(), before + 2);
    EXPECT_GT(harness::comparePictures(first, second, 0).largest, 100);

    // The name is read again because the second upload need not have kept the first one's.
    name = dynamic_cast<gpu::GlTexture*>(t->getUpload())->getName();
    t.reset();
    // A frame passes before the question is asked, which also allows for deletion at the next
    // frame. It draws nothing, so no new texture can take over the freed name.
    drawn(gpu(), [](Renderer&) {});
    EXPECT_FALSE(isTexture(name));
}

// Runs the real game on the same harness, so that whole scenes can be compared and not just single
// shapes.
class GpuGameTest : public GpuRendererTest {
protected:
    void SetUp() override {
        GpuRendererTest::SetUp();
        // The game is built after the base SetUp and destroyed before the base TearDown, so it
        // lives entirely within the engine's own run.
        game.emplace(harness::HeadlessGame::Options{JELLYRUN_RESOURCE_DIR, 1});
        ASSERT_TRUE(game->launch({640, 960}));
        // The main menu with its stars moving.
        driver.stepFrames(30);
    }
    void TearDown() override {
        game.reset();
        GpuRendererTest::TearDown();
    }

    // Draws the running scene without stepping time, so this picture and the GPU's show the same
    // moment even though the stars move.
    Image software() {
        SoftwareRenderer renderer;
        Director::getInstance().drawScene(renderer);
        return renderer.toImage();
    }
    void expectParity() {
        harness::PictureDifference d =
            harness::comparePictures(software(), parity->drawRunningScene(), 0);
        ASSERT_TRUE(d.sameSize);
        EXPECT_LE(d.largest, harness::RenderParity::kTolerance)
            << "at (" << d.x << ", " << d.y << ")";
    }

    std::optional<harness::HeadlessGame> game;
};

TEST_F(GpuGameTest, AResizedFrameDrawsTheSamePictureAsTheSoftwareRenderer) {
    Image before = parity->drawRunningScene();
    // The first two frames are 9:16 and the last is 2:3, so the shape changes as well as the size.
    // The last has to equal the launch size, or the comparison with the first picture below would
    // not be like with like.
    for (Size frame : {Size(720, 1280), Size(540, 960), Size(640, 960)}) {
        SCOPED_TRACE(std::to_string(frame.width) + " x " + std::to_string(frame.height));
        Director::getInstance().setFrameSize(frame);
        expectParity();
        // Read after expectParity, whose drawing is what brings the renderer to the new size.
        EXPECT_EQ(gpu().getWidth(), static_cast<int>(frame.width));
    }
    // Back at the first size, the very picture of before.
    EXPECT_EQ(harness::comparePictures(before, parity->drawRunningScene(), 0).largest, 0);
}

TEST_F(GpuGameTest, ALostContextIsRebuiltMidSceneAndDrawsTheSamePicture) {
    Image before = parity->drawRunningScene();
    std::size_t uploads = gpu::GlTexture::getUploads();
    // The order matters: the renderer first lets go of what belonged to the old context, then the
    // context is made anew, and start() takes its GL functions from the new loader.
    gpu().contextLost();
    std::string why;
    ASSERT_TRUE(parity->getContext().recreate(why)) << why;
    ASSERT_TRUE(gpu().start(parity->getContext().loader(), why)) << why;
    // No frame is stepped since the first picture, so the two must match exactly, with no
    // tolerance.
    EXPECT_EQ(harness::comparePictures(before, parity->drawRunningScene(), 0).largest, 0);
    EXPECT_GT(gpu::GlTexture::getUploads(), uploads) << "the textures went up again";
    // The scene goes on, on the new context.
    driver.stepFrames(30);
    expectParity();
}

}  // namespace
}  // namespace engine
