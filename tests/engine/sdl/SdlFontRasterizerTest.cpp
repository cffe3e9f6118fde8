/*
 * Draws short texts with SdlFontRasterizer and checks the sizes it reports and the pixels it
 * leaves in the image. Exact pixels depend on the font library, so the tests compare results with
 * each other: one size with its double, and one alignment with the next. firstInkColumn() turns
 * the picture of a line into one number that such comparisons can use.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/sdl/SdlFontRasterizer.h"

namespace engine {
namespace {

// The tests open this file from the system, so they fail on a machine where the font is not
// installed at this path.
const std::string kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Leftmost column with any ink in the rows of line `line` (0 = top).
int firstInkColumn(const RasterizedText& text, int line) {
    // Columns form the outer loop, so the first hit is the leftmost one whatever its row. Rows
    // outside the picture are skipped, and a line without ink gives -1.
    const auto& pixels = text.image.getPixels();
    for (int x = 0; x < text.width; ++x) {
        for (int y = line * text.lineHeight; y < (line + 1) * text.lineHeight && y < text.height;
             ++y) {
            // Four bytes a pixel with alpha last. The threshold of 64 passes over faint
            // antialiased edges.
            if (pixels[(static_cast<std::size_t>(y) * text.width + x) * 4 + 3] > 64) {
                return x;
            }
        }
    }
    return -1;
}

TEST(SdlFontRasterizerTest, OneLineHasTheFontsMetricsAndWhiteInk) {
    sdl::SdlFontRasterizer fonts;
    RasterizedText small, large;
    ASSERT_TRUE(fonts.rasterize("Jelly 123", kFont, 20, 0, TextAlignment::Left, small));
    ASSERT_TRUE(fonts.rasterize("Jelly 123", kFont, 40, 0, TextAlignment::Left, large));
    EXPECT_EQ(small.lineCount, 1);
    EXPECT_EQ(small.height, small.image.getHeight());
    EXPECT_EQ(small.width, small.image.getWidth());
    EXPECT_GT(small.ascent, 10);
    EXPECT_GE(small.lineHeight, 20);
    // Twice the size, about twice as wide.
    EXPECT_NEAR(static_cast<double>(large.width) / small.width, 2.0, 0.2);
    int x = firstInkColumn(small, 0);
    ASSERT_GE(x, 0);
    bool white = false;
    for (int y = 0; y < small.height && !white; ++y) {
        // Column x is known to hold ink, so some row in it passes the alpha test; one fully white
        // pixel there is enough.
        const std::uint8_t* p = &small.image.getPixels()[(y * small.width + x) * 4];
        white = p[3] > 64 && p[0] == 255 && p[1] == 255 && p[2] == 255;
    }
    EXPECT_TRUE(white);
}

TEST(SdlFontRasterizerTest, WidthLimitWrapsAndAlignmentPlacesShortLines) {
    sdl::SdlFontRasterizer fonts;
    const std::string text = "a long first line of words\nshort";
    RasterizedText left, centre, right, wrapped;
    ASSERT_TRUE(fonts.rasterize(text, kFont, 20, 0, TextAlignment::Left, left));
    ASSERT_TRUE(fonts.rasterize(text, kFont, 20, 0, TextAlignment::Center, centre));
    ASSERT_TRUE(fonts.rasterize(text, kFont, 20, 0, TextAlignment::Right, right));
    EXPECT_EQ(left.lineCount, 2);
    int l = firstInkColumn(left, 1), c = firstInkColumn(centre, 1), r = firstInkColumn(right, 1);
    EXPECT_LT(l, c);
    EXPECT_LT(c, r);

    ASSERT_TRUE(fonts.rasterize(text, kFont, 20, 120, TextAlignment::Left, wrapped));
    EXPECT_LE(wrapped.width, 120);
    // The line break in the text still counts, so "short" keeps a line and the sentence before it
    // must have been split into at least three.
    EXPECT_GE(wrapped.lineCount, 4);
    EXPECT_EQ(wrapped.height, wrapped.image.getHeight());
}

TEST(SdlFontRasterizerTest, EmptyTextAndMissingFonts) {
    sdl::SdlFontRasterizer fonts;
    RasterizedText empty;
    ASSERT_TRUE(fonts.rasterize("", kFont, 20, 0, TextAlignment::Left, empty));
    // Empty text is a success without pixels, yet the font's line height is still filled in.
    EXPECT_TRUE(empty.image.isEmpty());
    EXPECT_EQ(empty.width, 0);
    EXPECT_GT(empty.lineHeight, 0);
    RasterizedText missing;
    EXPECT_FALSE(
        fonts.rasterize("x", "/nonexistent/font.ttf", 20, 0, TextAlignment::Left, missing));
    // A font that cannot be opened gives false and leaves the result's image empty.
    EXPECT_TRUE(missing.image.isEmpty());
}

}  // namespace
}  // namespace engine
