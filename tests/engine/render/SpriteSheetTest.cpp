/*
 * Follows sprite sheets from plist and picture to drawn pixels: frames load through
 * SpriteFrameCache and TextureCache, a sprite joins the scene, one frame is stepped, and the
 * pixels SoftwareRenderer painted are read back. The plists come from the fixture folder, but the
 * pictures are painted in code and saved to a scratch folder, so expected colours can be computed.
 * SetUp therefore has to write them before a test loads a sheet. The caches and the file search
 * settings are shared by the whole process, so TearDown empties the former and restores the
 * latter.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/sdl/SdlImageCodec.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "support/HeadlessEngineTest.h"

#include "../files/ScratchFolder.h"

namespace engine {
namespace {

constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};

// The sheet the fixtures describe, 32 × 32: a red square at the top left, below it a blue square
// (the trimmed frame), and right of the red square a 24 × 8 bar stored turned 90° clockwise:
// upright its green rises from left to right and its top row is red.
Image sheetPicture() {
    // Four bytes a pixel, row by row from the top; what the loops leave out stays transparent
    // black. Pixel (16, 0), where the bar starts, is at byte 64.
    std::vector<std::uint8_t> bytes(32 * 32 * 4, 0);
    auto set = [&](int x, int y, Color4B c) {
        std::uint8_t* p = &bytes[(y * 32 + x) * 4];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = c.a;
    };
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            set(x, y, kRed);
        }
    }
    for (int y = 16; y < 24; ++y) {
        for (int x = 0; x < 8; ++x) {
            set(x, y, kBlue);
        }
    }
    // A clockwise turn sends the upright top row to the right-hand column, so sx 7 is red, and the
    // left end to the top, so sy counts upright columns. Green runs from 40 to 40 + 8 * 23 = 224,
    // which still fits a byte.
    for (int sy = 0; sy < 24; ++sy) {
        for (int sx = 0; sx < 8; ++sx) {
            set(16 + sx, sy,
                {static_cast<std::uint8_t>(sx == 7 ? 255 : 0),
                 static_cast<std::uint8_t>(40 + 8 * sy), 0, 255});
        }
    }
    return Image(32, 32, std::move(bytes));
}

class SpriteSheetTest : public testsupport::HeadlessEngineTest {
protected:
    void SetUp() override {
        HeadlessEngineTest::SetUp();
        sdl::installImageCodec();
        FileUtils& files = FileUtils::getInstance();
        // Saved before anything can fail: a failed ASSERT leaves SetUp early and skips the test
        // body, but TearDown still runs and puts these values back.
        savedRoot = files.getResourceRoot();
        savedPaths = files.getSearchPaths();
        files.setResourceRoot(JELLYRUN_TEST_FIXTURES "/render");
        files.setSearchPaths({"", scratch.path()});
        std::filesystem::create_directories(scratch.file("sheets"));
        ASSERT_TRUE(sheetPicture().saveToPng(scratch.file("jelly.png")));
        ASSERT_TRUE(sheetPicture().saveToPng(scratch.file("sheets/jelly0.png")));
        Director::getInstance().setRenderer(&renderer);
        scene = driver.runScene();
    }
    void TearDown() override {
        HeadlessEngineTest::TearDown();
        // Frames left behind would answer to names such as red.png, which
        // BadSheetsAndNamesAreRefused expects to be unknown.
        SpriteFrameCache::getInstance().removeSpriteFrames();
        TextureCache::getInstance().removeAllTextures();
        FileUtils::getInstance().setResourceRoot(savedRoot);
        FileUtils::getInstance().setSearchPaths(savedPaths);
    }

    // Frame pixels holding `color`, as (x0, y0, x1, y1) from the top left, and their count.
    struct Box {
        // The edges start inverted so that the first match sets all four. x1 and y1 lie one past
        // the last match, so x1 - x0 is the width; with no match, count stays 0 and the edges mean
        // nothing.
        int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1, count = 0;
    };
    Box boxOf(Color4B color) {
        Box b;
        for (int y = 0; y < renderer.getHeight(); ++y) {
            for (int x = 0; x < renderer.getWidth(); ++x) {
                if (renderer.getPixel(x, y) == color) {
                    b = {std::min(b.x0, x), std::min(b.y0, y), std::max(b.x1, x + 1),
                         std::max(b.y1, y + 1), b.count + 1};
                }
            }
        }
        return b;
    }

    ScratchFolder scratch;
    SoftwareRenderer renderer;
    Scene* scene = nullptr;
    std::string savedRoot;
    std::vector<std::string> savedPaths;
};

TEST_F(SpriteSheetTest, EveryFormatYieldsItsFramesRectanglesAndSizes) {
    SpriteFrameCache& cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache.addSpriteFramesWithFile("sheets/jelly.plist"));
    ASSERT_TRUE(cache.addSpriteFramesWithFile("sheets/jelly3.plist"));
    ASSERT_TRUE(cache.addSpriteFramesWithFile("sheets/jelly0.plist"));
    // A rotated frame's rectangle gives its upright size: the bar reads 24 × 8 although it covers
    // 8 × 24 pixels of the sheet. The offset runs from the centre of the untrimmed box to that of
    // the trimmed picture, with y upwards, so (2, -2) is right and down.
    struct Case {
        const char* name;
        Rect rect;
        bool rotated;
        Vec2 offset;
        Size original;
    } cases[] = {
        {"red.png", {0, 0, 16, 16}, false, {0, 0}, {16, 16}},
        {"bar.png", {16, 0, 24, 8}, true, {0, 0}, {24, 8}},
        {"trimmed.png", {0, 16, 8, 8}, false, {2, -2}, {16, 16}},
        {"v3/bar.png", {16, 0, 24, 8}, true, {1, 1}, {26, 10}},
        {"v3/bar_alias.png", {16, 0, 24, 8}, true, {1, 1}, {26, 10}},
        {"v0/trimmed.png", {0, 16, 8, 8}, false, {2, -2}, {16, 16}},
    };
    for (const Case& c : cases) {
        SpriteFrame* frame = cache.getSpriteFrameByName(c.name);
        ASSERT_NE(frame, nullptr) << c.name;
        EXPECT_EQ(frame->getRectInPixels(), c.rect) << c.name;
        EXPECT_EQ(frame->isRotated(), c.rotated) << c.name;
        EXPECT_EQ(frame->getOffsetInPixels(), c.offset) << c.name;
        EXPECT_EQ(frame->getOriginalSizeInPixels(), c.original) << c.name;
        // Points at content scale 2.
        EXPECT_EQ(frame->getOriginalSize(), c.original / 2) << c.name;
        ASSERT_NE(frame->getTexture(), nullptr);
        EXPECT_EQ(frame->getTexture()->getPixelsWide(), 32);
    }
    // Sheets naming the same picture share one texture, cached under the picture's full path.
    Texture2D* shared = TextureCache::getInstance().getTextureForKey("jelly.png");
    EXPECT_NE(shared, nullptr);
    EXPECT_EQ(cache.getSpriteFrameByName("red.png")->getTexture(), shared);
    EXPECT_EQ(cache.getSpriteFrameByName("v3/bar.png")->getTexture(), shared);
    EXPECT_FALSE(cache.hasSpriteFrame("broken.png"));
}

// Checks the drawn bar against the formula that painted it in sheetPicture, so a wrong or mirrored
// turn shows as a wrong colour.
TEST_F(SpriteSheetTest, RotatedFrameIsDrawnUpright) {
    ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("sheets/jelly.plist"));
    Sprite* bar = Sprite::createWithSpriteFrameName("bar.png");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getContentSize(), Size(12, 4));
    bar->setPosition(100, 100);
    scene->addChild(bar);
    driver.stepFrames(1);
    // 12 × 4 points around (100, 100) at 2 px a point: x 188 … 212, rows 756 … 764 from the top.
    for (int x = 188; x < 212; ++x) {
        Color4B top = renderer.getPixel(x, 756);
        Color4B bottom = renderer.getPixel(x, 763);
        EXPECT_EQ(top.r, 255) << x;
        EXPECT_EQ(bottom.r, 0) << x;
        // Column 188 expects 40 and column 211 expects 224. Neighbours differ by 8, so the
        // tolerance of 1 forgives rounding but not a shift by one pixel.
        EXPECT_NEAR(bottom.g, 40 + 8 * (x - 188), 1) << x;
    }
    EXPECT_EQ(renderer.getPixel(187, 760), (Color4B{0, 0, 0, 255}));
    EXPECT_EQ(renderer.getPixel(212, 760), (Color4B{0, 0, 0, 255}));

    // Flipping mirrors the picture within the same pixels, so the left column now shows the right
    // end's green.
    bar->setFlippedX(true);
    driver.stepFrames(1);
    EXPECT_NEAR(renderer.getPixel(188, 763).g, 40 + 8 * 23, 1);
    EXPECT_NEAR(renderer.getPixel(211, 763).g, 40, 1);
    // The horizontal flip is still on; this one moves the red row from 756 to 763.
    bar->setFlippedY(true);
    driver.stepFrames(1);
    EXPECT_EQ(renderer.getPixel(200, 756).r, 0);
    EXPECT_EQ(renderer.getPixel(200, 763).r, 255);
}

TEST_F(SpriteSheetTest, TrimmedFrameSitsAtItsOffsetInTheUntrimmedSize) {
    ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("sheets/jelly.plist"));
    Sprite* sprite = Sprite::createWithSpriteFrameName("trimmed.png");
    ASSERT_NE(sprite, nullptr);
    // The size comes from the untrimmed 16 × 16 pixels at 2 a point, not from the 8 × 8 pixels
    // stored in the sheet.
    EXPECT_EQ(sprite->getContentSize(), Size(8, 8));
    sprite->setPosition(50, 50);
    scene->addChild(sprite);
    driver.stepFrames(1);
    // The 4-point picture is 1 point right of and 1 point below the centre of the 8-point box
    // whose lower-left corner is (46, 46): points x 49 … 53, y 47 … 51.
    Box blue = boxOf(kBlue);
    EXPECT_EQ(blue.x0, 98);
    EXPECT_EQ(blue.x1, 106);
    // Rows count from the top and points from the bottom, so the top edge at y 51 is row 960 - 2 *
    // 51 = 858.
    EXPECT_EQ(blue.y0, 960 - 102);
    EXPECT_EQ(blue.y1, 960 - 94);
    EXPECT_EQ(blue.count, 64);
}

TEST_F(SpriteSheetTest, SpriteCanBeReinitialisedAndSwitchFramesInPlace) {
    ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("sheets/jelly.plist"));
    Sprite* sprite = Sprite::createWithSpriteFrameName("red.png");
    ASSERT_NE(sprite, nullptr);
    sprite->setPosition(160, 240);
    sprite->setScale(0.5f);
    scene->addChild(sprite);
    driver.stepFrames(1);
    // 8 points scaled by 0.5: 8 × 8 pixels.
    EXPECT_EQ(boxOf(kRed).count, 64);

    // Initialising again swaps the picture but has to keep the position, the scale and the place
    // in the scene, since no second addChild follows.
    ASSERT_TRUE(sprite->initWithSpriteFrameName("trimmed.png"));
    EXPECT_EQ(sprite->getPosition(), Vec2(160, 240));
    EXPECT_EQ(sprite->getScale(), 0.5f);
    EXPECT_EQ(sprite->getContentSize(), Size(8, 8));
    driver.stepFrames(1);
    EXPECT_EQ(boxOf(kRed).count, 0);
    // The blue square's 8 × 8 pixels at scale 0.5 cover 4 × 4.
    EXPECT_EQ(boxOf(kBlue).count, 16);

    SpriteFrame* red = SpriteFrameCache::getInstance().getSpriteFrameByName("red.png");
    sprite->setDisplayFrame(red);
    EXPECT_TRUE(sprite->isFrameDisplayed(red));
    EXPECT_EQ(sprite->getSpriteFrame(), red);
    driver.stepFrames(1);
    EXPECT_EQ(boxOf(kRed).count, 64);

    // A failed re-initialisation leaves the picture as it was.
    EXPECT_FALSE(sprite->initWithSpriteFrameName("no-such-frame.png"));
    EXPECT_TRUE(sprite->isFrameDisplayed(red));

    // The sprite holds its frame and texture, so emptying the caches does not blank it.
    SpriteFrameCache::getInstance().removeSpriteFrames();
    TextureCache::getInstance().removeAllTextures();
    // Releases the references still waiting in the pool. Without this they could keep the frame
    // and texture alive, and the test would pass even if the sprite held neither.
    AutoreleasePool::getInstance().drain();
    // An unchanged scene is not drawn again, so without this small change the check below would
    // read the pixels of an earlier frame.
    sprite->setOpacity(254);
    driver.stepFrames(1);
    // Opacity 254 over black may round red to 254 or 255, so both are counted; the full square is
    // 64 pixels.
    EXPECT_GT(boxOf({255, 0, 0, 255}).count + boxOf({254, 0, 0, 255}).count, 60);
}

TEST_F(SpriteSheetTest, BadSheetsAndNamesAreRefused) {
    SpriteFrameCache& cache = SpriteFrameCache::getInstance();
    EXPECT_FALSE(cache.addSpriteFramesWithFile("sheets/missing.plist"));
    EXPECT_FALSE(cache.addSpriteFramesWithFile("sheets/noframes.plist"));
    EXPECT_FALSE(cache.addSpriteFramesWithFile("sheets/lostpicture.plist"));
    EXPECT_FALSE(cache.hasSpriteFrame("lost.png"));
    EXPECT_EQ(cache.getSpriteFrameByName("red.png"), nullptr);
    // No sheet has loaded yet, so a name that works in other tests gives null here rather than a
    // sprite without a picture.
    EXPECT_EQ(Sprite::createWithSpriteFrameName("red.png"), nullptr);
    EXPECT_EQ(Sprite::create("nowhere.png"), nullptr);
    EXPECT_EQ(Sprite::createWithTexture(nullptr), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrame(nullptr), nullptr);
    // A sheet with one bad frame still loads the good ones.
    EXPECT_TRUE(cache.addSpriteFramesWithFile("sheets/jelly.plist"));
    EXPECT_TRUE(cache.hasSpriteFrame("red.png"));
}

TEST_F(SpriteSheetTest, UnusedFramesGoAndTheirSheetLoadsAgain) {
    SpriteFrameCache& cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache.addSpriteFramesWithFile("sheets/jelly.plist"));
    ASSERT_TRUE(cache.addSpriteFramesWithFile("sheets/jelly3.plist"));
    Sprite* shown = Sprite::createWithSpriteFrameName("v3/bar.png");
    scene->addChild(shown);
    // The pool may still hold references to new objects, which would make frames look used, so it
    // is drained before the removal.
    AutoreleasePool::getInstance().drain();
    cache.removeUnusedSpriteFrames();
    EXPECT_FALSE(cache.hasSpriteFrame("red.png"));
    // The frame on screen stays, under both of its names.
    EXPECT_TRUE(cache.hasSpriteFrame("v3/bar.png"));
    EXPECT_TRUE(cache.hasSpriteFrame("v3/bar_alias.png"));
    // The cache may not skip a sheet merely because it was read once: frames removed since then
    // have to come back.
    ASSERT_TRUE(cache.addSpriteFramesWithFile("sheets/jelly.plist"));
    EXPECT_TRUE(cache.hasSpriteFrame("red.png"));

    // Removal goes by sheet, not by picture: v3/bar.png is cut from the same jelly.png but came
    // with jelly3.plist, so it stays.
    cache.removeSpriteFramesFromFile("sheets/jelly.plist");
    EXPECT_FALSE(cache.hasSpriteFrame("bar.png"));
    EXPECT_TRUE(cache.hasSpriteFrame("v3/bar.png"));
}

// Follows one sheet through deferred loading: its names are known at once, a frame with a picture
// file of its own name uses that file, and the first frame without one causes the sheet's picture
// to be decoded.
TEST_F(SpriteSheetTest, ASheetForLaterIsDecodedOnlyForAFrameNoPictureFileStandsFor) {
    // A picture file of one frame's name, as the asset tree ships beside its sheets.
    std::vector<std::uint8_t> red(16 * 16 * 4, 0);
    for (std::size_t i = 0; i < red.size(); i += 4) {
        red[i] = 255;
        red[i + 3] = 255;
    }
    ASSERT_TRUE(Image(16, 16, std::move(red)).saveToPng(scratch.file("red.png")));
    SpriteFrameCache& frames = SpriteFrameCache::getInstance();
    TextureCache& textures = TextureCache::getInstance();

    ASSERT_TRUE(frames.addSpriteFramesWhenNeeded("sheets/jelly.plist"));
    EXPECT_TRUE(frames.hasSpriteFrame("red.png"));
    EXPECT_TRUE(frames.hasSpriteFrame("bar.png"));
    EXPECT_EQ(textures.getTextureForKey("jelly.png"), nullptr) << "known, not decoded";

    SpriteFrame* fromFile = frames.getSpriteFrameByName("red.png");
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(fromFile->getTexture(), textures.getTextureForKey("red.png"));
    EXPECT_EQ(textures.getTextureForKey("jelly.png"), nullptr) << "the file stood in";

    SpriteFrame* bar = frames.getSpriteFrameByName("bar.png");
    ASSERT_NE(bar, nullptr);
    EXPECT_NE(textures.getTextureForKey("jelly.png"), nullptr) << "no file for the bar";
    EXPECT_TRUE(bar->isRotated());
    // The decoded sheet could now supply its own red.png, but the frame already handed out wins,
    // so earlier and later callers share one frame. The explicit load below must not replace it
    // either.
    EXPECT_EQ(frames.getSpriteFrameByName("red.png"), fromFile) << "the frame shown stays";
    EXPECT_TRUE(frames.addSpriteFramesWithFile("sheets/jelly.plist"));
    EXPECT_EQ(frames.getSpriteFrameByName("red.png"), fromFile);

    // A missing picture or plist is reported when the sheet is registered, not at the first
    // request for a frame.
    EXPECT_FALSE(frames.addSpriteFramesWhenNeeded("sheets/lostpicture.plist"));
    EXPECT_FALSE(frames.addSpriteFramesWhenNeeded("sheets/nowhere.plist"));
}

TEST_F(SpriteSheetTest, TextureCacheSharesOneTexturePerFile) {
    TextureCache& cache = TextureCache::getInstance();
    Texture2D* first = cache.addImage("jelly.png");
    ASSERT_NE(first, nullptr);
    // Another name for the same file (an absolute path) finds the cached texture.
    EXPECT_EQ(cache.addImage(scratch.file("jelly.png")), first);
    EXPECT_EQ(first->getContentSize(Director::getInstance().getContentScaleFactor()), Size(16, 16));
    EXPECT_EQ(first->getPixel(0, 0), kRed);
    EXPECT_EQ(cache.addImage("nowhere.png"), nullptr);
    // A plist under a picture's name: the file is found, so the refusal has to come from decoding
    // it.
    ASSERT_TRUE(std::filesystem::copy_file(JELLYRUN_TEST_FIXTURES "/render/sheets/jelly.plist",
                                           scratch.file("notapicture.png")));
    EXPECT_EQ(cache.addImage("notapicture.png"), nullptr);

    Sprite* holder = Sprite::createWithTexture(cache.addImage("sheets/jelly0.png"));
    ASSERT_NE(holder, nullptr);
    scene->addChild(holder);
    // Once the pool is drained, the scene's sprite still holds the jelly0.png texture while
    // nothing but the cache holds the other. The next call drops that one, so first must not be
    // used afterwards.
    AutoreleasePool::getInstance().drain();
    cache.removeUnusedTextures();
    EXPECT_EQ(cache.getTextureForKey("jelly.png"), nullptr);
    EXPECT_NE(cache.getTextureForKey("sheets/jelly0.png"), nullptr);
}

}  // namespace
}  // namespace engine
