/*
 * Checks the asset generator's canvas, sprite sheet packer and property-list writer on small
 * inputs made in the code, with no files involved. Canvases are painted and read back as 8-bit
 * RGBA, sheets are packed and their placements compared, and property-list text is parsed again
 * with tinyxml2.
 */
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Draw.h"
#include "tools/assetgen/Plist.h"
#include "tools/assetgen/SpriteSheet.h"

// The generator's building blocks, where a fault would spoil every picture at once.
namespace {

using assetgen::Canvas;
using assetgen::Rgba;

// Every pixel is covered fully with one colour and each must come back as the same 8-bit value, so
// any dither noise that moved a flat channel by a step would fail. The near-black 0x010203 tries
// this with channels of 1, 2 and 3.
TEST(CanvasPixels, FlatColoursSurviveTheDitherExactly) {
    const Rgba colours[] = {Rgba::hex(0xff9b25), Rgba::hex(0x000000), Rgba::hex(0xffffff),
                            Rgba::hex(0x3aa6ef), Rgba::hex(0x010203)};
    for (const Rgba& colour : colours) {
        Canvas canvas(8, 8);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                canvas.blend(x, y, colour, 1);
            }
        }
        std::vector<std::uint8_t> bytes = canvas.toRgba8();
        for (std::size_t i = 0; i < bytes.size(); i += 4) {
            ASSERT_EQ(bytes[i], std::lround(colour.r * 255));
            ASSERT_EQ(bytes[i + 1], std::lround(colour.g * 255));
            ASSERT_EQ(bytes[i + 2], std::lround(colour.b * 255));
            ASSERT_EQ(bytes[i + 3], 255);
        }
    }
}

TEST(CanvasPixels, GradientsStayWithinAStepAndTransparencyIsClean) {
    Canvas canvas(256, 4);
    // The box has to cover the whole canvas, since the loop below expects the gradient in all 256
    // columns.
    assetgen::fill(canvas,
                   assetgen::Shape::roundedBox(assetgen::Vec{128, 2}, assetgen::Vec{140, 4}, 0),
                   assetgen::linearGradient(assetgen::Vec{0, 0}, assetgen::Vec{256, 0},
                                            {{0, Rgba(0, 0, 0)}, {1, Rgba(1, 1, 1)}}));
    std::vector<std::uint8_t> bytes = canvas.toRgba8();
    for (int x = 0; x < 256; ++x) {
        // The gradient is taken at pixel centres: column 128 gives 128.5 / 256 * 255, about
        // 127.998, so 127 and 128 pass and 129 does not.
        double ideal = (x + 0.5) / 256.0 * 255;
        EXPECT_LE(std::fabs(bytes[x * 4] - ideal), 1.0) << x;
    }
    // Half-covered colour keeps its straight value; uncovered pixels are all zero.
    Canvas soft(2, 1);
    soft.blend(0, 0, Rgba::hex(0x3aa6ef), 0.5f);
    std::vector<std::uint8_t> pixel = soft.toRgba8();
    // A premultiplied result would give about 0x1d here instead of 0x3a.
    EXPECT_EQ(pixel[0], 0x3a);
    EXPECT_EQ(pixel[1], 0xa6);
    EXPECT_EQ(pixel[2], 0xef);
    EXPECT_NEAR(pixel[3], 128, 1);
    EXPECT_EQ(std::vector<std::uint8_t>(pixel.begin() + 4, pixel.end()),
              std::vector<std::uint8_t>(4, 0));
}

TEST(SpriteSheetPacking, ManyOddFramesFitAPowerOfTwoTextureApart) {
    assetgen::SpriteSheet sheet;
    // A fixed seed gives the same frame sizes on every run; the unsigned arithmetic wraps modulo
    // 2^32.
    std::uint32_t state = 5;
    for (int i = 0; i < 120; ++i) {
        // The top 7 bits give 0 to 127, so widths run from 1 to 128, as do the heights from bits 9
        // to 15. The first frame is 31 by 121.
        state = state * 1664525u + 1013904223u;
        int width = 1 + static_cast<int>(state >> 25);
        int height = 1 + static_cast<int>((state >> 9) & 127);
        sheet.addFrame("f" + std::to_string(i), Canvas(width, height));
    }
    ASSERT_TRUE(sheet.pack("odd frames"));
    int w = sheet.getTextureWidth(), h = sheet.getTextureHeight();
    // A power of two shares no bit with the number below it: 512 & 511 is 0, while 768 & 767 is
    // 512.
    EXPECT_EQ(w & (w - 1), 0);
    EXPECT_EQ(h & (h - 1), 0);
    const auto& placed = sheet.getPlacement();
    ASSERT_EQ(placed.size(), 120u);
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const auto& a = placed[i];
        // Placements must keep the order in which the frames were added, whatever order the packer
        // works in.
        EXPECT_EQ(a.name, "f" + std::to_string(i));
        // These four bounds keep a one-pixel border free along the edges of the texture.
        EXPECT_GE(a.x, 1);
        EXPECT_GE(a.y, 1);
        EXPECT_LE(a.x + a.width, w - 1);
        EXPECT_LE(a.y + a.height, h - 1);
        for (std::size_t j = 0; j < i; ++j) {
            // A frame at x 1 with width 31 ends before column 32; a neighbour at x 33 leaves that
            // column free, while one at x 32 touches it.
            const auto& b = placed[j];
            // At least one pixel apart, so texture filtering never blends two frames.
            bool apart = a.x + a.width < b.x || b.x + b.width < a.x || a.y + a.height < b.y ||
                         b.y + b.height < a.y;
            EXPECT_TRUE(apart) << a.name << " touches " << b.name;
        }
    }
}

TEST(SpriteSheetPacking, RefusesAFrameNoTextureCanHold) {
    assetgen::SpriteSheet sheet;
    // Only the width is too large, so one oversized side must be enough for a refusal.
    sheet.addFrame("wide", Canvas(5000, 2));
    EXPECT_FALSE(sheet.pack("too wide"));
}

TEST(PlistText, ReadsBackThroughAnXmlParserWithItsSpecialCharacters) {
    assetgen::Plist root = assetgen::Plist::dict();
    root.set("a<b&c>", assetgen::Plist::string("x & y < z"));
    root.set("real", assetgen::Plist::real(0.1));
    root.set("whole", assetgen::Plist::real(-1));
    root.set("list", assetgen::Plist::array()
                         .add(assetgen::Plist::integer(7))
                         .add(assetgen::Plist::boolean(true)));
    tinyxml2::XMLDocument document;
    // An assertion, so the test stops here on malformed XML before following pointers into the
    // tree.
    ASSERT_EQ(document.Parse(root.toXml().c_str()), tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* dict =
        document.FirstChildElement("plist")->FirstChildElement("dict");
    const tinyxml2::XMLElement* key = dict->FirstChildElement("key");
    // tinyxml2 turns entities back into characters, so equal text shows that the writer escaped
    // them. The walk from key to key also relies on entries being written in the order they were
    // set.
    EXPECT_STREQ(key->GetText(), "a<b&c>");
    EXPECT_STREQ(key->NextSiblingElement()->GetText(), "x & y < z");
    const tinyxml2::XMLElement* real = key->NextSiblingElement("key")->NextSiblingElement();
    EXPECT_STREQ(real->Name(), "real");
    // Compared exactly, so the text must carry enough digits to give back the same double.
    EXPECT_EQ(real->DoubleText(), 0.1);
    const tinyxml2::XMLElement* whole = real->NextSiblingElement("key")->NextSiblingElement();
    EXPECT_EQ(whole->DoubleText(), -1);
    const tinyxml2::XMLElement* list = whole->NextSiblingElement("key")->NextSiblingElement();
    EXPECT_STREQ(list->FirstChildElement()->Name(), "integer");
    EXPECT_STREQ(list->FirstChildElement()->GetText(), "7");
    // A boolean is written as an element named for its value, so the name is checked and not the
    // text.
    EXPECT_STREQ(list->LastChildElement()->Name(), "true");
}

}  // namespace
