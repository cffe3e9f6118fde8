/*
 * Draws hand-built triangle lists into small in-memory frames and checks the resulting pixels,
 * either against worked-out numbers or against a second way of drawing the same thing. The fixture
 * opens a 64 × 48 frame before each of its tests, so a test can draw at once; one that needs a
 * clean picture or a new clear colour begins another frame. World points have y going up while
 * framebuffer rows count from the top, so at 2 pixels a point a world position (x, y) lands at
 * (2x, 48 - 2y). The last tests check how textures store and return their texels, without a
 * renderer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Image.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {

// Also what the tests expect of a pixel nothing was drawn on, as long as no other clear colour is
// set.
constexpr Color4B kBlack{0, 0, 0, 255};
constexpr Color4B kWhite{255, 255, 255, 255};

// Six vertices of an upright quad in world points, the way sprites send them.
std::vector<Vertex> quad(const Rect& r, Color4B color, const Rect& uv = {0, 0, 1, 1}) {
    // The bottom corners take the larger v because texture rows run downwards from the top while
    // world y runs upwards.
    Vertex bl{{r.getMinX(), r.getMinY()}, {uv.getMinX(), uv.getMaxY()}, color};
    Vertex br{{r.getMaxX(), r.getMinY()}, {uv.getMaxX(), uv.getMaxY()}, color};
    Vertex tl{{r.getMinX(), r.getMaxY()}, {uv.getMinX(), uv.getMinY()}, color};
    Vertex tr{{r.getMaxX(), r.getMaxY()}, {uv.getMaxX(), uv.getMinY()}, color};
    // The two triangles share the diagonal from `br` to `tl`. Tests that split the list after
    // three vertices rely on this order.
    return {bl, br, tl, tl, br, tr};
}

// The same quad turned about its centre, so it goes through the triangle path.
std::vector<Vertex> turnedQuad(const Rect& r, float degrees, Color4B color) {
    std::vector<Vertex> v = quad(r, color);
    float radians = degrees * 3.14159265f / 180;
    float c = std::cos(radians), s = std::sin(radians);
    Vec2 centre{r.getMidX(), r.getMidY()};
    for (Vertex& vertex : v) {
        Vec2 d = vertex.position - centre;
        // Positive degrees turn clockwise: at 90 the offset (1, 0) becomes (0, -1).
        vertex.position = centre + Vec2(c * d.x + s * d.y, -s * d.x + c * d.y);
    }
    return v;
}

// Asks `colorAt` for the texels row by row from the top, in straight alpha. It is a plain function
// pointer, so lambdas passed here cannot capture anything.
RefPtr<Texture2D> makeTexture(int width, int height, Color4B (*colorAt)(int x, int y)) {
    std::vector<std::uint8_t> bytes;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Color4B c = colorAt(x, y);
            bytes.insert(bytes.end(), {c.r, c.g, c.b, c.a});
        }
    }
    RefPtr<Texture2D> texture(Texture2D::create(Image(width, height, std::move(bytes))));
    // The RefPtr already holds its own reference, so the texture outlives the drain.
    AutoreleasePool::getInstance().drain();
    return texture;
}

// Red gives the column and green the row, so within 16 × 16 texels no two are alike and a picture
// shifted by one texel cannot pass unnoticed.
Color4B checker(int x, int y) {
    return {static_cast<std::uint8_t>(x * 16), static_cast<std::uint8_t>(y * 16),
            static_cast<std::uint8_t>((x + y) % 2 ? 255 : 0), 255};
}

class SoftwareRendererTest : public ::testing::Test {
protected:
    // 64 × 48 pixels showing a design space of 32 × 24 points at 2 pixels a point.
    void SetUp() override { frame(64, 48, {0, 0, 64, 48}, 2); }

    // The size and viewport are set before the frame begins, so the new frame is laid out with
    // them. Calling it again in a test replaces the layout made by SetUp.
    void frame(int width, int height, const Rect& viewport, float scale) {
        renderer.setFrameSize(width, height);
        renderer.setViewport(viewport, scale, scale);
        renderer.beginFrame(FrameView{});
    }
    void draw(const std::vector<Vertex>& v, const Texture2D* texture = nullptr,
              BlendMode blend = BlendMode::Normal) {
        renderer.drawTriangles(texture, v.data(), v.size(), blend);
    }
    // The pixels of one colour, as a bounding box (x0, y0, x1, y1) and a count.
    struct Coverage {
        // The start values lose to the first matching pixel. With no match `count` stays 0 and the
        // box is inside out, so check the count before trusting the box. `x1` and `y1` are
        // exclusive.
        int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1, count = 0;
    };
    Coverage coverage(Color4B color) const {
        Coverage c;
        for (int y = 0; y < renderer.getHeight(); ++y) {
            for (int x = 0; x < renderer.getWidth(); ++x) {
                // Matches on all four channels exactly, so a shape blended even one level off is
                // not counted.
                if (renderer.getPixel(x, y) == color) {
                    c.x0 = std::min(c.x0, x);
                    c.y0 = std::min(c.y0, y);
                    c.x1 = std::max(c.x1, x + 1);
                    c.y1 = std::max(c.y1, y + 1);
                    ++c.count;
                }
            }
        }
        return c;
    }

    SoftwareRenderer renderer;
};

TEST_F(SoftwareRendererTest, UprightQuadsCoverThePixelsWhoseCentresTheyHold) {
    struct Case {
        Rect world;
        int x0, y0, x1, y1;  // framebuffer pixels, y from the top
    } cases[] = {
        {{0, 0, 32, 24}, 0, 0, 64, 48},        // the whole design space
        {{1, 2, 3, 4}, 2, 36, 8, 44},          // y flips: bottom rows hold low y
        {{0.3f, 0.3f, 1, 1}, 1, 45, 3, 47},    // centres at 0.5 px decide
        {{-10, -10, 12, 12}, 0, 44, 4, 48},    // cut by the frame's edge
        {{30.9f, 22.9f, 5, 5}, 62, 0, 64, 2},  // cut at the far edges
    };
    // In the third case the edges lie at 0.6 and 2.6 pixels across: the centre at 0.5 is outside,
    // those at 1.5 and 2.5 inside, hence columns 1 and 2. Down the frame the edges are 45.4 and
    // 47.4, which hold the centres 45.5 and 46.5.
    for (const Case& c : cases) {
        renderer.beginFrame(FrameView{});
        draw(quad(c.world, kWhite));
        Coverage got = coverage(kWhite);
        EXPECT_EQ(got.x0, c.x0) << c.world.origin.x;
        EXPECT_EQ(got.y0, c.y0) << c.world.origin.y;
        EXPECT_EQ(got.x1, c.x1) << c.world.origin.x;
        EXPECT_EQ(got.y1, c.y1) << c.world.origin.y;
        // The count equal to the box's area shows that the box has no holes.
        EXPECT_EQ(got.count, (c.x1 - c.x0) * (c.y1 - c.y0));
    }
}

TEST_F(SoftwareRendererTest, TurnedQuadBlendsEachPixelOnceAndLeavesNoGap) {
    // Half-transparent white over black: a pixel blended twice would come out brighter, a gap
    // black.
    Color4B halfWhite{255, 255, 255, 128};
    for (float degrees : {10.0f, 33.0f, 45.0f, 71.0f}) {
        renderer.beginFrame(FrameView{});
        draw(turnedQuad({8, 6, 16, 12}, degrees, halfWhite));
        // The quad's middle, (16, 12) in points, falls here, on the diagonal its two triangles
        // share. One blend gives 255 × 128 / 255 = 128; a second would raise it to about 192.
        Color4B once = renderer.getPixel(32, 24);
        EXPECT_NEAR(once.r, 128, 1);
        int other = 0;
        int inside = 0;
        for (int y = 0; y < 48; ++y) {
            for (int x = 0; x < 64; ++x) {
                Color4B p = renderer.getPixel(x, y);
                inside += p == once;
                // Counts pixels that are neither blended once nor untouched, such as those drawn
                // twice along the diagonal.
                other += p != once && p != kBlack;
            }
        }
        EXPECT_EQ(other, 0) << degrees;
        // The area is kept: 32 × 24 pixels, give or take the staircase along the edges.
        EXPECT_NEAR(inside, 32 * 24, 30) << degrees;
    }
}

TEST_F(SoftwareRendererTest, TextureAtOneTexelPerPixelIsCopiedExactly) {
    RefPtr<Texture2D> texture = makeTexture(16, 8, checker);
    for (bool smooth : {true, false}) {
        // Filtering must give the same result as nearest sampling here, because at one texel a
        // pixel the samples fall on texel centres.
        smooth ? texture->setAntiAliasTexParameters() : texture->setAliasTexParameters();
        renderer.beginFrame(FrameView{});
        // 8 × 4 points at 2 pixels a point: 16 × 8 pixels, lower-left corner at (10, 30) px.
        draw(quad({5, 5, 8, 4}, kWhite), texture.get());
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 16; ++x) {
                // The quad's top row is 48 - 10 - 8 = 30, and texture row 0 has to land there.
                ASSERT_EQ(renderer.getPixel(10 + x, 48 - 10 - 8 + y), checker(x, y))
                    << x << "," << y << " smooth " << smooth;
            }
        }
    }
}

TEST_F(SoftwareRendererTest, NearestSamplingDoublesTexelsAndFilteringBlendsThem) {
    RefPtr<Texture2D> texture = makeTexture(2, 1, [](int x, int) {
        return x == 0 ? Color4B{0, 0, 0, 255} : Color4B{200, 200, 200, 255};
    });
    // 2 texels over 8 pixels.
    texture->setAliasTexParameters();
    draw(quad({0, 0, 4, 1}, kWhite), texture.get());
    std::vector<int> nearest;
    for (int x = 0; x < 8; ++x) {
        nearest.push_back(renderer.getPixel(x, 47).r);
    }
    // The quad is 8 × 2 pixels, so row 47 is its lower row and each texel spans four columns.
    EXPECT_EQ(nearest, (std::vector<int>{0, 0, 0, 0, 200, 200, 200, 200}));

    texture->setAntiAliasTexParameters();
    renderer.beginFrame(FrameView{});
    draw(quad({0, 0, 4, 1}, kWhite), texture.get());
    std::vector<int> filtered;
    for (int x = 0; x < 8; ++x) {
        filtered.push_back(renderer.getPixel(x, 47).r);
    }
    // Edge texels held (clamped), a ramp across the middle.
    EXPECT_EQ(filtered.front(), 0);
    EXPECT_EQ(filtered.back(), 200);
    for (int x = 1; x < 8; ++x) {
        EXPECT_LE(filtered[x - 1], filtered[x]);
    }
    // The centre of pixel 3 lies at 3.5 / 4 = 0.875 texels, which is 0.375 of the way from the
    // first texel's centre to the second's: 0.375 × 200 = 75. Pixel 4 is 0.625 of the way, giving
    // 125.
    EXPECT_NEAR(filtered[3], 75, 2);
    EXPECT_NEAR(filtered[4], 125, 2);
}

TEST_F(SoftwareRendererTest, FilteringStaysInsideTheFrameOfASheet) {
    // Left half red, right half green: a quad showing only the red half must not pick up green at
    // its right edge, however far it is scaled.
    RefPtr<Texture2D> sheet = makeTexture(8, 8, [](int x, int) {
        return x < 4 ? Color4B{255, 0, 0, 255} : Color4B{0, 255, 0, 255};
    });
    draw(quad({0, 0, 30, 20}, kWhite, {0, 0, 0.5f, 1}), sheet.get());
    // The four red texels are stretched over 60 pixels, 15 each. Pixel 59 samples at about 3.97
    // texels, past the centre of texel 3, so an unlimited filter would mix in nearly half of the
    // green texel 4.
    for (int x = 0; x < 60; ++x) {
        ASSERT_EQ(renderer.getPixel(x, 20), (Color4B{255, 0, 0, 255})) << x;
    }
}

TEST_F(SoftwareRendererTest, VertexColourTintsAndOpacityBlends) {
    RefPtr<Texture2D> white = makeTexture(4, 4, [](int, int) { return kWhite; });
    struct Case {
        Color4B background, tint;
        BlendMode blend;
        Color4B expected;
    } cases[] = {
        {kBlack, {255, 0, 0, 255}, BlendMode::Normal, {255, 0, 0, 255}},
        {kBlack, {255, 0, 0, 128}, BlendMode::Normal, {128, 0, 0, 255}},
        {{0, 0, 200, 255}, {255, 255, 255, 64}, BlendMode::Normal, {64, 64, 214, 255}},
        {{100, 100, 100, 255}, {200, 50, 0, 255}, BlendMode::Additive, {255, 150, 100, 255}},
        {{100, 100, 100, 255}, {200, 50, 0, 128}, BlendMode::Additive, {200, 125, 100, 255}},
        {{10, 20, 30, 255}, {255, 255, 255, 0}, BlendMode::Normal, {10, 20, 30, 255}},
    };
    // Normal blending keeps the background's share: white at alpha 64 over blue 200 gives 64 + 200
    // × 191 / 255 = 214. Additive keeps the background whole and adds the tint scaled by its
    // alpha: 100 + 200 × 128 / 255 = 200, and a sum such as 300 stops at 255.
    for (const Case& c : cases) {
        // Set before beginFrame, which fills the frame with it; setting it afterwards would leave
        // the old background under the quad.
        renderer.setClearColor(c.background);
        renderer.beginFrame(FrameView{});
        draw(quad({0, 0, 32, 24}, c.tint), white.get(), c.blend);
        Color4B got = renderer.getPixel(30, 30);
        EXPECT_NEAR(got.r, c.expected.r, 1);
        EXPECT_NEAR(got.g, c.expected.g, 1);
        EXPECT_NEAR(got.b, c.expected.b, 1);
        // The frame stays opaque whatever the alpha of what is drawn on it.
        EXPECT_EQ(got.a, 255);
    }
}

// Empty, faint, half and opaque texels side by side, with colours that change every texel.
Color4B patchy(int x, int y) {
    // Each row starts three places further along the list, so a run of four neighbouring pixels
    // meets differing mixes of empty, faint and opaque texels from row to row.
    static constexpr std::uint8_t alphas[] = {0, 255, 100, 255, 30, 0, 255, 180};
    return {static_cast<std::uint8_t>(x * 16), static_cast<std::uint8_t>(255 - y * 12),
            static_cast<std::uint8_t>((x * y) % 256), alphas[(x + 3 * y) % 8]};
}

TEST_F(SoftwareRendererTest, BlockLoopsDrawWhatThePixelLoopDraws) {
    // A stencil that lets every pixel through sends each span down the one-pixel loop; without it
    // the common spans go four pixels at a time. Both must give the same bits, over a background
    // that differs from pixel to pixel, for every kind of span and odd span lengths.
    RefPtr<Texture2D> texture = makeTexture(16, 16, patchy);
    RefPtr<Texture2D> nearest = makeTexture(16, 16, patchy);
    nearest->setAliasTexParameters();
    struct Shape {
        std::vector<Vertex> vertices;
        const Texture2D* texture;
        BlendMode blend;
    };
    std::vector<Shape> shapes = {
        {quad({1, 1, 8, 8}, kWhite), texture.get(), BlendMode::Normal},  // copied
        {quad({20, 14, 8, 8}, {255, 128, 60, 200}), texture.get(), BlendMode::Normal},
        {quad({9.3f, 1, 7.1f, 8}, {200, 255, 90, 160}), texture.get(), BlendMode::Normal},
        {turnedQuad({3, 10, 13, 11}, 23, kWhite), texture.get(), BlendMode::Normal},  // filtered
        {turnedQuad({18, 4, 11, 9}, 61, {255, 90, 40, 200}), texture.get(), BlendMode::Additive},
        {turnedQuad({17, 13, 9, 9}, 12, {90, 90, 255, 230}), nearest.get(), BlendMode::Normal},
        {quad({0.7f, 0.4f, 30.9f, 22.3f}, {40, 200, 120, 90}), nullptr, BlendMode::Normal},
        {quad({22.2f, 2.6f, 9.3f, 7.7f}, {250, 40, 90, 255}), nullptr, BlendMode::Additive},
    };
    // Draws the background and the shapes in one fresh frame. The background ramp comes before the
    // stencil, so it is drawn the same way in both runs and a difference can come only from the
    // shapes.
    auto drawAll = [&](bool throughStencil) {
        renderer.beginFrame(FrameView{});
        // The legs are twice the design space, so the long side passes exactly through its far
        // corner: 32 / 64 + 24 / 48 = 1. The triangle therefore covers the whole frame.
        Vertex ramp[3] = {{{0, 0}, {}, {255, 0, 0, 255}},
                          {{64, 0}, {}, {0, 0, 255, 255}},
                          {{0, 48}, {}, {0, 255, 0, 255}}};
        renderer.drawTriangles(nullptr, ramp, 3, BlendMode::Normal);
        if (throughStencil) {
            renderer.beginStencilMask();
            draw(quad({0, 0, 32, 24}, kWhite));
            renderer.endStencilMask(false, 1);
        }
        for (const Shape& shape : shapes) {
            draw(shape.vertices, shape.texture, shape.blend);
        }
        if (throughStencil) {
            renderer.popStencil();
        }
        renderer.endFrame();
        // A copy, because the next run draws into the same renderer and overwrites its pixels.
        return std::vector<std::uint32_t>(renderer.getPixels(), renderer.getPixels() + 64 * 48);
    };
    std::vector<std::uint32_t> inBlocks = drawAll(false);
    std::vector<std::uint32_t> onePixelAtATime = drawAll(true);
    for (std::size_t i = 0; i < inBlocks.size(); ++i) {
        ASSERT_EQ(inBlocks[i], onePixelAtATime[i]) << "pixel " << i % 64 << "," << i / 64;
    }
}

TEST_F(SoftwareRendererTest, TurnedQuadInOneCallDrawsWhatItsTwoTrianglesDraw) {
    // Six vertices of a turned sprite are walked as one quad; sent one triangle at a time they
    // take the triangle path. Same pixels covered, same colours (to a level of rounding where the
    // texture is sampled).
    RefPtr<Texture2D> texture = makeTexture(16, 16, patchy);
    struct Case {
        const Texture2D* texture;
        Color4B color;
    } cases[] = {
        {nullptr, {255, 255, 255, 128}},
        {texture.get(), kWhite},
        {texture.get(), {255, 120, 60, 170}},
    };
    for (const Case& c : cases) {
        for (float degrees : {5.0f, 30.0f, 45.0f, 100.0f, 197.0f}) {
            // The size and position are deliberately off whole pixels. The quad covers about 17.2
            // × 13.7 × 4 = 943 pixels, fewer where texels are empty.
            std::vector<Vertex> v = turnedQuad({6.3f, 4.1f, 17.2f, 13.7f}, degrees, c.color);
            auto drawn = [&](bool oneCall) {
                renderer.beginFrame(FrameView{});
                if (oneCall) {
                    draw(v, c.texture);
                } else {
                    // Vertices 0 to 2 and 3 to 5 are the two triangles, sent in the order the
                    // single call holds them.
                    draw({v.begin(), v.begin() + 3}, c.texture);
                    draw({v.begin() + 3, v.end()}, c.texture);
                }
                return std::vector<std::uint32_t>(renderer.getPixels(),
                                                  renderer.getPixels() + 64 * 48);
            };
            std::vector<std::uint32_t> quadPixels = drawn(true), trianglePixels = drawn(false);
            int covered = 0;
            for (std::size_t i = 0; i < quadPixels.size(); ++i) {
                std::uint32_t black = 0xFF000000u;
                // Coverage must agree exactly: a pixel changed by one path and left black by the
                // other fails whatever its colour. Empty texels count as uncovered in both.
                ASSERT_EQ(quadPixels[i] != black, trianglePixels[i] != black)
                    << degrees << "° pixel " << i % 64 << "," << i / 64;
                covered += quadPixels[i] != black;
                // Takes the packed pixel apart a byte at a time. Solid colours must be equal;
                // textured ones may differ by one level in a channel.
                for (int shift = 0; shift < 32; shift += 8) {
                    int a = static_cast<int>(quadPixels[i] >> shift & 0xFF);
                    int b = static_cast<int>(trianglePixels[i] >> shift & 0xFF);
                    ASSERT_LE(std::abs(a - b), c.texture ? 1 : 0)
                        << degrees << "° pixel " << i % 64 << "," << i / 64;
                }
            }
            // Guards against passing because both paths drew nothing or next to nothing.
            EXPECT_GT(covered, 300) << degrees;
        }
    }
}

TEST_F(SoftwareRendererTest, APixelComesOutTheSameUnderAnyClip) {
    // A redraw of part of the frame must match the whole frame's pixels there, so where a shape
    // starts being drawn (the clip's edge) may not change what it samples.
    RefPtr<Texture2D> texture = makeTexture(16, 16, patchy);
    RefPtr<Texture2D> nearest = makeTexture(16, 16, patchy);
    nearest->setAliasTexParameters();
    // Two corners lie outside the frame and one is half transparent, so the colour ramp is already
    // cut before a clip is added.
    Vertex ramp[3] = {{{-3, 1}, {}, {255, 0, 0, 255}},
                      {{40, 3}, {}, {0, 0, 255, 128}},
                      {{5, 30}, {}, {0, 255, 0, 255}}};
    struct Shape {
        std::vector<Vertex> vertices;
        const Texture2D* texture;
    } shapes[] = {
        {turnedQuad({4.2f, 3.1f, 21.3f, 15.6f}, 27, {255, 200, 100, 220}), texture.get()},
        {turnedQuad({-5, -4, 30, 20}, 74, kWhite), nearest.get()},
        {quad({-2.3f, 1.7f, 29.1f, 19.4f}, kWhite), texture.get()},  // upright, filtered
        {quad({3, 2, 8, 8}, {255, 255, 255, 150}), texture.get()},   // one texel a pixel
        {std::vector<Vertex>(ramp, ramp + 3), nullptr},
    };
    struct Clip {
        Rect world;  // edges on whole pixels: x × 2 and 48 − y × 2
    } clips[] = {
        {{3.5f, 2, 10, 7.5f}}, {{0, 0, 32, 24}}, {{12.5f, 10.5f, 0.5f, 9}}, {{20, 1, 11.5f, 21}}};
    // The unclipped drawing is the reference for the four clips. The third clip is a single pixel
    // wide, from column 25 to 26, so a span starts and ends on the same pixel.
    for (std::size_t s = 0; s < std::size(shapes); ++s) {
        renderer.beginFrame(FrameView{});
        draw(shapes[s].vertices, shapes[s].texture);
        std::vector<std::uint32_t> whole(renderer.getPixels(), renderer.getPixels() + 64 * 48);
        for (const Clip& clip : clips) {
            renderer.beginFrame(FrameView{});
            renderer.pushClipRect(clip.world);
            draw(shapes[s].vertices, shapes[s].texture);
            renderer.popClipRect();
            int x0 = static_cast<int>(clip.world.getMinX() * 2);
            int x1 = static_cast<int>(clip.world.getMaxX() * 2);
            // The top edge comes from the larger world y. The first clip reaches from y = 2 to
            // 9.5, so its rows are 48 - 19 = 29 up to but not including 48 - 4 = 44.
            int y0 = 48 - static_cast<int>(clip.world.getMaxY() * 2);
            int y1 = 48 - static_cast<int>(clip.world.getMinY() * 2);
            for (int y = 0; y < 48; ++y) {
                for (int x = 0; x < 64; ++x) {
                    bool inside = x >= x0 && x < x1 && y >= y0 && y < y1;
                    // Outside the clip the frame must still be black, so a shape that spills over
                    // the edge fails as well as one that samples differently.
                    std::uint32_t expected = inside ? whole[y * 64 + x] : 0xFF000000u;
                    ASSERT_EQ(renderer.getPixels()[y * 64 + x], expected)
                        << "shape " << s << " clip x " << clip.world.getMinX() << " pixel " << x
                        << "," << y;
                }
            }
        }
    }
}

TEST_F(SoftwareRendererTest, GouraudTriangleRunsBetweenItsCornerColours) {
    Vertex v[3] = {{{0, 0}, {}, {255, 0, 0, 255}},
                   {{32, 0}, {}, {0, 0, 255, 255}},
                   {{0, 24}, {}, {255, 0, 0, 255}}};
    renderer.drawTriangles(nullptr, v, 3, BlendMode::Normal);
    // Both left corners are red, so the colour depends on x alone. Column 0 is 0.5 / 64 of the way
    // to blue, about 2 levels; column 31 is 31.5 / 64 of the way, about half.
    Color4B left = renderer.getPixel(0, 47);
    Color4B middle = renderer.getPixel(31, 47);
    EXPECT_GT(left.r, 245);
    EXPECT_LT(left.b, 10);
    EXPECT_NEAR(middle.r, 128, 6);
    EXPECT_NEAR(middle.b, 128, 6);
}

TEST_F(SoftwareRendererTest, NestedClipRectsIntersect) {
    renderer.pushClipRect({2, 2, 20, 10});
    renderer.pushClipRect({10, 5, 20, 20});
    draw(quad({0, 0, 32, 24}, kWhite));
    Coverage inner = coverage(kWhite);
    // The rectangles overlap from x = 10 to 22 and y = 5 to 12, which is columns 20 to 44 and rows
    // 24 to 38.
    EXPECT_EQ(inner.x0, 20);
    EXPECT_EQ(inner.x1, 44);
    EXPECT_EQ(inner.y0, 48 - 24);
    EXPECT_EQ(inner.y1, 48 - 10);
    EXPECT_EQ(inner.count, 24 * 14);

    renderer.popClipRect();
    renderer.beginFrame(FrameView{});
    renderer.pushClipRect({2, 2, 20, 10});
    draw(quad({0, 0, 32, 24}, kWhite));
    // With the first rectangle alone, 20 × 10 points become 40 × 20 pixels, more than the overlap
    // allowed.
    EXPECT_EQ(coverage(kWhite).count, 40 * 20);
    renderer.popClipRect();
    renderer.endFrame();
}

TEST_F(SoftwareRendererTest, StencilKeepsDrawingInsideOrOutsideTheMask) {
    // The mask: a texture whose left half is opaque and right half faint (alpha 40).
    RefPtr<Texture2D> mask = makeTexture(8, 8, [](int x, int) {
        return Color4B{255, 255, 255, static_cast<std::uint8_t>(x < 4 ? 255 : 40)};
    });
    // Nearest sampling keeps a hard edge between the halves; filtering would blur the alphas there
    // and the count could miss exactly half the frame.
    mask->setAliasTexParameters();
    struct Case {
        bool inverted;
        float threshold;
        int expectedCount;  // of 64 × 48 red pixels
    } cases[] = {
        {false, 0.5f, 32 * 48},  // faint half below the threshold
        {false, 0.1f, 64 * 48},  // faint half above it
        {false, 1.0f, 64 * 48},  // threshold 1: the whole drawn shape
        {true, 0.5f, 32 * 48},   // outside the opaque half
        {true, 1.0f, 0},
    };
    // Alpha 40 is 40 / 255, about 0.16, so the faint half fails a threshold of 0.5 and passes 0.1.
    // A threshold of 1 does not compare alphas at all: the faint half still belongs to the mask.
    for (const Case& c : cases) {
        renderer.beginFrame(FrameView{});
        renderer.beginStencilMask();
        draw(quad({0, 0, 32, 24}, kWhite), mask.get());
        renderer.endStencilMask(c.inverted, c.threshold);
        // The mask itself is not drawn.
        EXPECT_EQ(coverage(kWhite).count, 0);
        draw(quad({0, 0, 32, 24}, {255, 0, 0, 255}));
        renderer.popStencil();
        Coverage red = coverage({255, 0, 0, 255});
        EXPECT_EQ(red.count, c.expectedCount) << c.inverted << " " << c.threshold;
        // Both halves have the same number of pixels, so the left edge has to tell which one was
        // drawn.
        if (c.expectedCount == 32 * 48) {
            EXPECT_EQ(red.x0, c.inverted ? 32 : 0);
        }
        renderer.endFrame();
    }
}

TEST_F(SoftwareRendererTest, NestedStencilsCombineAndPopRestores) {
    // The second mask is made while the first is in force, and drawing must pass both: the left
    // half and, inverted, everything above the bottom half.
    renderer.beginStencilMask();
    draw(quad({0, 0, 16, 24}, kWhite));  // left half
    renderer.endStencilMask(false, 1);
    renderer.beginStencilMask();
    draw(quad({0, 0, 32, 12}, kWhite));  // bottom half
    renderer.endStencilMask(true, 1);    // inverted: top half
    draw(quad({0, 0, 32, 24}, {255, 0, 0, 255}));
    Coverage topLeft = coverage({255, 0, 0, 255});
    EXPECT_EQ(topLeft.count, 32 * 24);
    EXPECT_EQ(topLeft.x1, 32);
    EXPECT_EQ(topLeft.y1, 24);

    // Removes the inner stencil alone, so green fills the whole left half, including the part the
    // inner one had held back. The second pop opens the full frame.
    renderer.popStencil();
    draw(quad({0, 0, 32, 24}, {0, 255, 0, 255}));
    EXPECT_EQ(coverage({0, 255, 0, 255}).count, 32 * 48);
    renderer.popStencil();
    draw(quad({0, 0, 32, 24}, {0, 0, 255, 255}));
    EXPECT_EQ(coverage({0, 0, 255, 255}).count, 64 * 48);
    renderer.endFrame();
}

TEST_F(SoftwareRendererTest, ShowAllBarsStayBlackAndTheViewportMapsDesignPoints) {
    // A 100 × 48 frame showing 32 × 24 points at 2 px a point, centred: bars of 18 px each side.
    frame(100, 48, {18, 0, 64, 48}, 2);
    // Blue makes the bars tell: they must stay black, so neither the clear nor a shape may reach
    // them.
    renderer.setClearColor({0, 0, 255, 255});
    renderer.beginFrame(FrameView{});
    // Runs from -50 to 150 points, well past both bars, so it is the viewport that cuts it to
    // columns 18 to 82.
    draw(quad({-50, -50, 200, 200}, {255, 0, 0, 255}));
    Coverage red = coverage({255, 0, 0, 255});
    EXPECT_EQ(red.x0, 18);
    EXPECT_EQ(red.x1, 82);
    EXPECT_EQ(red.count, 64 * 48);
    EXPECT_EQ(renderer.getPixel(5, 10), kBlack);
    EXPECT_EQ(renderer.getPixel(95, 10), kBlack);

    renderer.setClearColor({0, 0, 255, 255});
    renderer.beginFrame(FrameView{});
    draw(quad({0, 0, 1, 1}, kWhite));
    Coverage dot = coverage(kWhite);
    // The design origin sits at the viewport's lower-left corner, not the frame's, so one point
    // fills columns 18 and 19 of the two bottom rows.
    EXPECT_EQ(dot.x0, 18);
    EXPECT_EQ(dot.y1, 48);
    EXPECT_EQ(dot.count, 4);
}

TEST_F(SoftwareRendererTest, FrameBecomesAStraightAlphaImage) {
    draw(quad({0, 0, 1, 1}, {10, 200, 30, 255}));
    Image image = renderer.toImage();
    ASSERT_EQ(image.getWidth(), 64);
    ASSERT_EQ(image.getHeight(), 48);
    // The image's rows run from the top and take 4 bytes a pixel, so this is the first pixel of
    // row 47, the bottom one.
    const std::uint8_t* lowerLeft = image.getPixels().data() + (47 * 64) * 4;
    EXPECT_EQ(std::vector<int>(lowerLeft, lowerLeft + 4), (std::vector<int>{10, 200, 30, 255}));
}

TEST_F(SoftwareRendererTest, BadCallsAreRefusedWithoutHarm) {
    std::vector<Vertex> v = quad({0, 0, 32, 24}, kWhite);
    renderer.drawTriangles(nullptr, v.data(), 4, BlendMode::Normal);  // not a multiple of 3
    // Nothing has been pushed and no mask begun, so these calls have nothing to undo and must
    // leave the renderer usable for the drawing below.
    renderer.popClipRect();
    renderer.popStencil();
    renderer.endStencilMask(false, 0.5f);
    EXPECT_EQ(coverage(kWhite).count, 0);
    // Degenerate and far-off shapes draw nothing.
    draw(quad({5, 5, 0, 10}, kWhite));
    // At 2 pixels a point this lies around 2,000,000,000, close to the largest 32-bit int,
    // 2,147,483,647.
    draw(quad({1e9f, 1e9f, 10, 10}, kWhite));
    EXPECT_EQ(coverage(kWhite).count, 0);
    // A frame left with pushes open still ends, and the next frame starts clean.
    renderer.pushClipRect({0, 0, 1, 1});
    renderer.beginStencilMask();
    renderer.endFrame();
    renderer.beginFrame(FrameView{});
    draw(quad({0, 0, 32, 24}, kWhite));
    // A leftover clip would cut this to 2 × 2 pixels, and a mask still open would swallow the
    // quad.
    EXPECT_EQ(coverage(kWhite).count, 64 * 48);
}

TEST(Texture2DTest, KeepsPremultipliedTexelsAndAnswersStraightColours) {
    std::vector<std::uint8_t> bytes = {255, 128, 0, 128, 10,  20,  30, 0,
                                       1,   2,   3, 255, 200, 100, 50, 255};
    RefPtr<Texture2D> texture(Texture2D::create(Image(2, 2, bytes)));
    AutoreleasePool::getInstance().drain();
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->getPixelsWide(), 2);
    EXPECT_EQ(texture->getPixelsHigh(), 2);
    EXPECT_EQ(texture->getTexels()[0], 0x80004080u);  // 255·128/255, 128·128/255, 0, 128
    // Green 128 is stored as 64 and comes back as 64 × 255 / 128, rounded to 128.
    EXPECT_EQ(texture->getPixel(0, 0), (Color4B{255, 128, 0, 128}));
    // At alpha 0 the stored texel is 0, so the original 10, 20, 30 cannot be recovered.
    EXPECT_EQ(texture->getPixel(1, 0), (Color4B{0, 0, 0, 0}));
    EXPECT_EQ(texture->getPixel(1, 1), (Color4B{200, 100, 50, 255}));
    // Column 2 is past the edge and answers transparent black, not the first texel of the next
    // row.
    EXPECT_EQ(texture->getPixel(2, 0), (Color4B{0, 0, 0, 0}));
}

TEST(Texture2DTest, EveryAlphaPremultipliesEachChannelRounded) {
    // All 256 alphas against a spread of channel values, in a picture whose width leaves a
    // remainder after the four-texel blocks.
    constexpr int kWidth = 7;
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < 256 * kWidth; ++i) {
        // Each row of the picture has one alpha, equal to its row number. Red and blue wrap around
        // as bytes to spread their values, and the constant green 255 must come out equal to the
        // alpha.
        int alpha = i / kWidth;
        bytes.insert(bytes.end(),
                     {static_cast<std::uint8_t>(i * 37), static_cast<std::uint8_t>(255),
                      static_cast<std::uint8_t>(i * 11 + 3), static_cast<std::uint8_t>(alpha)});
    }
    RefPtr<Texture2D> texture(Texture2D::create(Image(kWidth, 256, bytes)));
    AutoreleasePool::getInstance().drain();
    ASSERT_TRUE(texture);
    // Adding 127 rounds to the nearest level: 3 × 128 / 255 is about 1.5 and gives 511 / 255 = 2,
    // where plain division would give 1.
    auto times = [](int c, int a) { return static_cast<std::uint32_t>((c * a + 127) / 255); };
    for (int i = 0; i < 256 * kWidth; ++i) {
        const std::uint8_t* b = bytes.data() + i * 4;
        // Red sits in the lowest byte and alpha in the highest, the order the texels are packed
        // in.
        std::uint32_t expected = times(b[0], b[3]) | times(b[1], b[3]) << 8 |
                                 times(b[2], b[3]) << 16 | std::uint32_t{b[3]} << 24;
        ASSERT_EQ(texture->getTexels()[i], expected) << "texel " << i;
    }
}

TEST(Texture2DTest, EmptyOrMismatchedImagesMakeNoTexture) {
    EXPECT_EQ(Texture2D::create(Image()), nullptr);
    // A 4 × 4 picture needs 64 bytes, so 10 do not fit; the image turns out empty, and no texture
    // is made from it.
    Image wrongSize(4, 4, std::vector<std::uint8_t>(10));
    EXPECT_TRUE(wrongSize.isEmpty());
    EXPECT_EQ(Texture2D::create(wrongSize), nullptr);
}

}  // namespace
}  // namespace engine
