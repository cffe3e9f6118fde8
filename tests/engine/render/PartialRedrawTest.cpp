/*
 * Sends the same draw calls to two software renderers, one told to redraw only what changed and
 * one that draws whole frames, and compares their pixels. One test mutates a random list of shapes
 * frame after frame; the others measure how much area the partial redraw touched. The partial
 * renderer builds on what its last frame left behind, so both must be given the same frames in the
 * same order, with the same size and clear colour. Textures are shared, so a picture changed
 * between frames reaches both renderers at once.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Image.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {

// A 16 × 16 picture: empty, faint and opaque texels, colours changing with `seed`.
Image picture(int seed) {
    std::vector<std::uint8_t> bytes;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // With seed 0, texel (0, 0) is empty because 0 % 5 is 0, (1, 0) is faint because 1 * 0
            // is a multiple of 3, and (1, 1) is opaque. Emptiness is tested first, so it wins
            // where both conditions hold.
            int alpha = (x + y + seed) % 5 == 0 ? 0 : (x * y + seed) % 3 == 0 ? 90 : 255;
            bytes.insert(
                bytes.end(),
                {static_cast<std::uint8_t>(x * 16 + seed), static_cast<std::uint8_t>(y * 16),
                 static_cast<std::uint8_t>(seed * 40), static_cast<std::uint8_t>(alpha)});
        }
    }
    return Image(16, 16, std::move(bytes));
}

// One thing a frame draws: a quad, upright or turned, textured or solid, perhaps clipped, and
// perhaps drawn through a stencil made from another quad, itself perhaps inside an outer one.
struct Item {
    Rect rect;
    // Clockwise about the middle of `rect`, as world y grows upwards.
    float degrees = 0;
    Color4B color{255, 255, 255, 255};
    int texture = -1;  // index into the textures, or none
    BlendMode blend = BlendMode::Normal;
    bool clipped = false;
    Rect clip;
    bool stencil = false;
    Rect mask;
    // Applies to `mask` alone; the outer stencil is never inverted.
    bool inverted = false;
    // Has an effect only while `stencil` is set as well.
    bool nested = false;
    Rect outer;
};

std::vector<Vertex> corners(const Rect& r, float degrees, Color4B color) {
    Vertex bl{{r.getMinX(), r.getMinY()}, {0, 1}, color};
    Vertex br{{r.getMaxX(), r.getMinY()}, {1, 1}, color};
    Vertex tl{{r.getMinX(), r.getMaxY()}, {0, 0}, color};
    Vertex tr{{r.getMaxX(), r.getMaxY()}, {1, 0}, color};
    std::vector<Vertex> v = {bl, br, tl, tl, br, tr};
    float radians = degrees * 3.14159265f / 180;
    float c = std::cos(radians), s = std::sin(radians);
    Vec2 centre{r.getMidX(), r.getMidY()};
    // The corners are turned after both triangles are laid out, so the two copies of `br` and `tl`
    // go through the same sums and the shared diagonal has identical ends in both triangles.
    for (Vertex& vertex : v) {
        Vec2 d = vertex.position - centre;
        vertex.position = centre + Vec2(c * d.x + s * d.y, -s * d.x + c * d.y);
    }
    return v;
}

class PartialRedrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 3; ++i) {
            textures.emplace_back(Texture2D::create(picture(i)));
        }
        textures[2]->setAliasTexParameters();
        // Comes after the vector has taken its references, which keep the textures alive once the
        // pool lets go of its own.
        AutoreleasePool::getInstance().drain();
        for (SoftwareRenderer* r : {&partial, &whole}) {
            r->setFrameSize(64, 48);
            r->setViewport({4, 0, 56, 48}, 2, 2);  // bars of 4 pixels at each side
        }
        partial.setPartialRedraws(true);
    }

    // Pushes the clip, then the outer stencil, then the inner one, and pops them in reverse, so an
    // item leaves nothing behind that could cut the next one.
    void drawItems(SoftwareRenderer& r, const std::vector<Item>& items) {
        r.beginFrame(FrameView{});
        for (const Item& item : items) {
            if (item.clipped) {
                r.pushClipRect(item.clip);
            }
            // What is drawn between begin and end shapes the mask instead of the picture. The
            // threshold of 1 takes the whole drawn quad.
            auto stencil = [&r](const Rect& mask, bool inverted) {
                r.beginStencilMask();
                std::vector<Vertex> m = corners(mask, 0, {255, 255, 255, 255});
                r.drawTriangles(nullptr, m.data(), m.size(), BlendMode::Normal);
                r.endStencilMask(inverted, 1);
            };
            if (item.stencil && item.nested) {
                stencil(item.outer, false);
            }
            if (item.stencil) {
                stencil(item.mask, item.inverted);
            }
            std::vector<Vertex> v = corners(item.rect, item.degrees, item.color);
            r.drawTriangles(item.texture < 0 ? nullptr : textures[item.texture].get(), v.data(),
                            v.size(), item.blend);
            if (item.stencil) {
                r.popStencil();
            }
            if (item.stencil && item.nested) {
                r.popStencil();
            }
            if (item.clipped) {
                r.popClipRect();
            }
        }
        r.endFrame();
    }

    // Draws the frame both ways and answers how many pixels the partial redraw touched.
    std::int64_t checkFrame(const std::vector<Item>& items, int frame) {
        drawItems(partial, items);
        drawItems(whole, items);
        for (int i = 0; i < 64 * 48; ++i) {
            EXPECT_EQ(partial.getPixels()[i], whole.getPixels()[i])
                << "frame " << frame << " pixel " << i % 64 << "," << i / 64;
            // EXPECT_EQ records a failure but carries on, so the comparison is repeated to leave
            // at the first wrong pixel. The -1 cannot be an area, so the callers' checks on the
            // touched count fail too.
            if (partial.getPixels()[i] != whole.getPixels()[i]) {
                ADD_FAILURE() << "stopping at the first wrong frame";
                return -1;
            }
        }
        std::int64_t touched = 0;
        for (const raster::PixelRect& r : partial.getChangedRects()) {
            // `x1` and `y1` are exclusive. Rectangles that overlapped would be counted twice, and
            // the tests that expect exactly one frame's area would notice.
            touched += std::int64_t{r.x1 - r.x0} * (r.y1 - r.y0);
        }
        return touched;
    }

    std::vector<RefPtr<Texture2D>> textures;
    SoftwareRenderer partial;
    SoftwareRenderer whole;
};

TEST_F(PartialRedrawTest, EveryFrameMatchesAWholeRedrawWhateverChanges) {
    // The fixed seed makes the run repeatable, so a failing frame number can be reached again with
    // the same build.
    std::mt19937 random(11);
    auto between = [&](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(random);
    };
    auto anyItem = [&] {
        Item item;
        // The viewport shows 28 × 24 points, so these ranges also give shapes cut by its edges or
        // lying wholly outside, such as one starting at x = -4 and 2 wide.
        item.rect = {between(-4, 24), between(-4, 18), between(2, 12), between(2, 10)};
        item.degrees = random() % 3 == 0 ? 0 : between(0, 360);
        item.color = {static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()),
                      static_cast<std::uint8_t>(random()),
                      static_cast<std::uint8_t>(random() % 2 ? 255 : random())};
        item.texture = static_cast<int>(random() % 4) - 1;
        item.blend = random() % 4 == 0 ? BlendMode::Additive : BlendMode::Normal;
        item.clipped = random() % 4 == 0;
        // The clip, mask and outer rectangles are filled in even when their flags are off, because
        // later frames may switch the flags on and need usable values.
        item.clip = {between(0, 16), between(0, 12), between(4, 16), between(4, 12)};
        item.stencil = random() % 5 == 0;
        item.mask = {between(0, 20), between(0, 16), between(3, 12), between(3, 8)};
        item.inverted = random() % 2 == 0;
        item.nested = random() % 2 == 0;
        item.outer = {between(0, 16), between(0, 12), between(6, 16), between(6, 12)};
        return item;
    };
    std::vector<Item> items;
    for (int i = 0; i < 12; ++i) {
        items.push_back(anyItem());
    }
    checkFrame(items, 0);
    for (int frame = 1; frame < 300 && !HasFailure(); ++frame) {
        // A reference into the vector. Case 3 inserts or erases, which can invalidate it, so
        // neither that case nor the code after the switch may use it.
        Item& some = items[random() % items.size()];
        switch (random() % 9) {
            case 0:  // moves a little
                some.rect.origin += Vec2(between(-1, 1), between(-1, 1));
                break;
            case 1:
                some.degrees += between(1, 30);
                break;
            case 2:
                some.color.a = static_cast<std::uint8_t>(random());
                break;
            case 3:  // one more, or one fewer
                // Erasing needs more than two items, so the list never becomes empty and `random()
                // % items.size()` never divides by zero. With exactly two items this case always
                // inserts.
                if (random() % 2 && items.size() > 2) {
                    items.erase(items.begin() + static_cast<long>(random() % items.size()));
                } else {
                    items.insert(items.begin() + static_cast<long>(random() % items.size()),
                                 anyItem());
                }
                break;
            case 4:  // two swap places in the drawing order
                std::swap(some, items[random() % items.size()]);
                break;
            case 5:  // the same texture object gets a new picture
                // The pointer in the draw call stays the same, so the change can be noticed only
                // through the texture's contents or state, not by comparing addresses.
                textures[random() % 3]->init(picture(static_cast<int>(random() % 7)));
                break;
            case 6:
                some.clipped = !some.clipped;
                some.clip.origin += Vec2(between(-2, 2), between(-2, 2));
                break;
            case 7:
                some.stencil = true;
                some.inverted = !some.inverted;
                some.mask.origin += Vec2(between(-2, 2), 0);
                some.outer.origin += Vec2(0, between(-2, 2));
                break;
            // An idle frame must leave the earlier picture standing.
            case 8:  // nothing changes
                break;
        }
        checkFrame(items, frame);
    }
}

TEST_F(PartialRedrawTest, OnlyWhatChangedIsDrawnAgain) {
    // The same design space at 8 pixels a point, so a small quad spans a few tiles of the grid
    // changes are gathered on.
    for (SoftwareRenderer* r : {&partial, &whole}) {
        r->setFrameSize(256, 192);
        r->setViewport({16, 0, 224, 192}, 8, 8);
    }
    constexpr std::int64_t kFrame = 256 * 192;
    std::vector<Item> items(3);
    items[0].rect = {0, 0, 26, 24};
    items[0].color = {30, 60, 90, 255};
    items[1].rect = {3, 3, 4, 4};
    items[1].texture = 0;
    items[2].rect = {18, 14, 5, 5};
    items[2].degrees = 20;
    items[2].texture = 1;
    EXPECT_EQ(checkFrame(items, 0), kFrame);  // the first frame is drawn whole
    EXPECT_EQ(checkFrame(items, 1), 0);       // an unchanged frame touches nothing
    // Half a point is 4 pixels here. The quad is 32 pixels square, so its old and new places
    // together span 36 × 32 = 1152 pixels, far below the limit of 12288.
    items[1].rect.origin.x += 0.5f;
    std::int64_t touched = checkFrame(items, 2);
    EXPECT_GT(touched, 0);
    EXPECT_LT(touched, kFrame / 4);  // about the small quad's old and new place
    // Only `items[2]` uses this texture, and its geometry stays as it was. Its 40-pixel square
    // turned by 20 degrees has a bounding box about 51 pixels wide, again well under the limit.
    textures[1]->init(picture(5));
    touched = checkFrame(items, 3);
    EXPECT_GT(touched, 0);
    EXPECT_LT(touched, kFrame / 4);
    // A new clear colour shows wherever nothing is drawn, so no old pixel may be kept. Both
    // renderers get it, or their pictures would differ.
    partial.setClearColor({0, 0, 90, 255});
    whole.setClearColor({0, 0, 90, 255});
    EXPECT_EQ(checkFrame(items, 4), kFrame);
}

TEST_F(PartialRedrawTest, InOneCallOnlyTheShapesThatMovedCount) {
    // A particle system or a label sends all its quads in one call; when a few of them move,
    // only their old and new places are drawn again.
    for (SoftwareRenderer* r : {&partial, &whole}) {
        r->setFrameSize(512, 384);
        r->setViewport({32, 0, 448, 384}, 16, 16);
    }
    std::vector<Vertex> quads;
    for (int i = 0; i < 12; ++i) {
        std::vector<Vertex> one =
            corners({1.0f + 2 * i, 2.0f + (i % 3) * 7, 1.2f, 1.2f}, 0, {255, 200, 100, 255});
        // The quads are 2 points apart and 1.2 wide, which leaves almost 13 pixels between
        // neighbouring columns, and their rows cycle through y = 2, 9 and 16.
        quads.insert(quads.end(), one.begin(), one.end());
    }
    auto frame = [&] {
        for (SoftwareRenderer* r : {&partial, &whole}) {
            r->beginFrame(FrameView{});
            r->drawTriangles(textures[0].get(), quads.data(), quads.size(), BlendMode::Additive);
            r->endFrame();
        }
        for (int i = 0; i < 512 * 384; ++i) {
            if (partial.getPixels()[i] != whole.getPixels()[i]) {
                ADD_FAILURE() << "pixel " << i % 512 << "," << i / 512;
                break;
            }
        }
        std::int64_t touched = 0;
        for (const raster::PixelRect& r : partial.getChangedRects()) {
            touched += std::int64_t{r.x1 - r.x0} * (r.y1 - r.y0);
        }
        return touched;
    };
    // Gives the partial renderer an earlier frame to compare with; the area it returns is of no
    // interest.
    frame();
    for (int k = 0; k < 6; ++k) {
        // Six vertices make a quad, so indices 24 to 29 are the quad with i = 4. It rises by 0.3 ×
        // 16 = 4.8 pixels.
        quads[6 * 4 + k].position.y += 0.3f;  // the fifth quad moves
    }
    std::int64_t touched = frame();
    EXPECT_GT(touched, 0);
    // Redrawing the bounding box of the whole call would touch about 371 × 243 pixels, some 90000,
    // against the 4096 allowed here.
    EXPECT_LE(touched, 4 * 32 * 32);  // a 19-pixel quad and its shifted self: a few tiles
}

}  // namespace
}  // namespace engine
