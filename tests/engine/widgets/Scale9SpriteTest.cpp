/*
 * Checks a picture cut into nine parts whose corners keep their size while the rest stretches. The
 * test picture gives its parts distinct colours, so probing a pixel tells which part landed there.
 * The same probes run on an upright and a rotated frame, since rotation in the texture must not
 * change what is seen. Further tests cover sizes too small for the corners, unusable insets, and
 * tint with opacity.
 */
#include <gtest/gtest.h>

#include "WidgetTest.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/widgets/Scale9Sprite.h"

namespace engine {
namespace {

using widgettest::nineSliceColor;

class Scale9SpriteTest : public widgettest::WidgetTest {
protected:
    // The nine-part picture (6 × 6 points) as a plain frame, or stored turned a quarter
    // clockwise in its texture as a packed sheet would hold it.
    SpriteFrame* frame(bool rotated) {
        if (!rotated) {
            Texture2D* texture = TextureCache::getInstance().addImage("nine.png");
            // The rectangle is in pixels: 12 × 12 of them make the 6 × 6 points in which sizes and
            // insets are given.
            return SpriteFrame::createWithTexture(texture, Rect(0, 0, 12, 12));
        }
        // Upright pixel (ux, uy) is stored at (11 − uy, ux).
        Texture2D* texture = Texture2D::create(widgettest::makeImage(
            12, 12, [](int sx, int sy) { return nineSliceColor(sy / 4, (11 - sx) / 4); }));
        // The picture above inverts the mapping: stored (sx, sy) shows upright (sy, 11 − sx), and
        // dividing by 4 gives the part. Upright (1, 9) is stored at (2, 1) and comes back as
        // column 0, row 2.
        return SpriteFrame::createWithTexture(texture, Rect(0, 0, 12, 12), true, Vec2(),
                                              Size(12, 12));
    }
};

TEST_F(Scale9SpriteTest, CornersKeepTheirSizeEdgesStretchOneWayTheCentreBoth) {
    for (bool rotated : {false, true}) {
        Scene* scene = driver.runScene();
        Scale9Sprite* sprite =
            Scale9Sprite::createWithSpriteFrame(frame(rotated), Rect(2, 2, 2, 2));
        ASSERT_NE(sprite, nullptr);
        // Corners of 2 points leave a centre of 36 × 16, so the middle stretches by different
        // factors along the two axes.
        sprite->setPreferredSize(Size(40, 20));
        sprite->setAnchorPoint(Vec2());
        sprite->setPosition(100, 100);
        scene->addChild(sprite);
        render();
        // World y grows upwards while rows count from the top, so probes near y = 101 expect row
        // 2. Those at 101.7 and 138.3 lie just inside the 2 point corners and would catch
        // stretched ones.
        struct Probe {
            float x, y;
            int column, row;  // part of the picture, row 0 at the top
        } probes[] = {
            {101, 101, 0, 2}, {101.7f, 101.7f, 0, 2}, {138.3f, 101.7f, 2, 2}, {101, 119, 0, 0},
            {139, 119, 2, 0}, {120, 119, 1, 0},       {120, 101, 1, 2},       {101, 110, 0, 1},
            {139, 110, 2, 1}, {120, 110, 1, 1},       {110, 105, 1, 1},       {130, 115, 1, 1},
        };
        for (const Probe& p : probes) {
            EXPECT_EQ(pixelAt(p.x, p.y), nineSliceColor(p.column, p.row))
                << (rotated ? "rotated " : "") << p.x << ", " << p.y;
        }
        // Nothing outside the content.
        EXPECT_EQ(pixelAt(99.5f, 110), (Color4B{0, 0, 0, 255}));
        EXPECT_EQ(pixelAt(140.5f, 110), (Color4B{0, 0, 0, 255}));
        // Starts the second round with a fresh scene, without the upright sprite.
        driver.finish();
        driver.start();
    }
}

TEST_F(Scale9SpriteTest, CornersShrinkWhenTheContentIsSmallerThanTwoOfThem) {
    Scene* scene = driver.runScene();
    Scale9Sprite* sprite = Scale9Sprite::create("nine.png", Rect(2, 2, 2, 2));
    ASSERT_NE(sprite, nullptr);
    // Two corners need 4 points and there are 3, so they shrink to 1.5 each and meet at 51.5,
    // between the first two probes.
    sprite->setPreferredSize(Size(3, 3));
    sprite->setAnchorPoint(Vec2());
    sprite->setPosition(50, 50);
    scene->addChild(sprite);
    render();
    EXPECT_EQ(pixelAt(50.7f, 50.7f), nineSliceColor(0, 2));
    EXPECT_EQ(pixelAt(52.3f, 52.3f), nineSliceColor(2, 0));
    EXPECT_EQ(pixelAt(53.5f, 51), (Color4B{0, 0, 0, 255}));
}

TEST_F(Scale9SpriteTest, InsetsOutsideThePictureFallBackToTheCentreThird) {
    // 4 + 5 = 9 goes past the picture's 6 points, so these insets cannot be used.
    Scale9Sprite* sprite = Scale9Sprite::create("nine.png", Rect(4, 4, 5, 5));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getCapInsets(), Rect(2, 2, 2, 2));
    EXPECT_EQ(sprite->getOriginalSize(), Size(6, 6));
    EXPECT_EQ(sprite->getContentSize(), Size(6, 6));
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
    sprite->setCapInsets(Rect(1, 1, 4, 4));
    EXPECT_EQ(sprite->getCapInsets(), Rect(1, 1, 4, 4));
    // Corners that meet in the middle leave a centre of no width, which is allowed.
    sprite->setCapInsets(Rect(3, 2, 0, 2));
    EXPECT_EQ(sprite->getCapInsets(), Rect(3, 2, 0, 2));
    // The fallback is the centre third again, not the last valid insets, which were (3, 2, 0, 2).
    sprite->setCapInsets(Rect(-1, 2, 2, 2));
    EXPECT_EQ(sprite->getCapInsets(), Rect(2, 2, 2, 2));
    EXPECT_EQ(Scale9Sprite::create("absent.png"), nullptr);
    EXPECT_EQ(Scale9Sprite::createWithSpriteFrame(nullptr), nullptr);
}

TEST_F(Scale9SpriteTest, ColourTintsAndOpacityFadesTheWholePicture) {
    Scene* scene = driver.runScene();
    Scale9Sprite* sprite = Scale9Sprite::create("nine.png");
    sprite->setPreferredSize(Size(30, 30));
    // The anchor stays at its default, the middle, so (60, 60) falls in the centre part.
    sprite->setPosition(60, 60);
    sprite->setColor(Color3B{0, 255, 0});
    sprite->setOpacity(128);
    scene->addChild(sprite);
    render();
    // The white centre, tinted green and half faded over black.
    const Color4B centre = pixelAt(60, 60);
    EXPECT_EQ(centre.r, 0);
    // 255 × 128 / 255 is 128, with a margin of 2 for rounding in the blend.
    EXPECT_NEAR(centre.g, 128, 2);
    EXPECT_EQ(centre.b, 0);
}

}  // namespace
}  // namespace engine
