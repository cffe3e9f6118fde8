/*
 * Encodes generated RGBA pixels to PNG and decodes them with SDL_image, an independent reader, to
 * check that size and every byte survive. Further tests check that the output is repeatable, that
 * impossible sizes give an empty result, and that writing to a file follows the same rules. The
 * pixels come from a seeded generator, so a failure can be repeated.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/files/ScratchFolder.h"
#include "engine/image/PngWriter.h"

#include "support/SdlImageDecode.h"

namespace {

// Pixels that exercise every filter: gradients, noise and fully transparent runs.
std::vector<std::uint8_t> makePixels(int width, int height, std::uint32_t seed) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    std::uint32_t state = seed;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
            // Unsigned arithmetic wraps modulo 2^32, so a seed gives the same noise on every
            // platform. The green channel takes the top byte, as the low bits of such a generator
            // repeat quickly.
            state = state * 1664525u + 1013904223u;
            p[0] = static_cast<std::uint8_t>(x * 7 + y);
            p[1] = static_cast<std::uint8_t>(state >> 24);
            p[2] = static_cast<std::uint8_t>(y * 13);
            // Transparent pixels keep their colour bytes, so an encoder that blanked them would
            // fail the comparison. Elsewhere alpha falls with x, reaching 0 at x = 255 and
            // wrapping to 255 at x = 256.
            p[3] = (x + y) % 5 == 0 ? 0 : static_cast<std::uint8_t>(255 - x);
        }
    }
    return pixels;
}

struct SizeCase {
    int width;
    int height;
};

class PngWriterRoundTrip : public ::testing::TestWithParam<SizeCase> {};

TEST_P(PngWriterRoundTrip, DecodesToTheSamePixels) {
    SizeCase size = GetParam();
    std::vector<std::uint8_t> pixels = makePixels(size.width, size.height, 42);
    std::vector<std::uint8_t> png =
        engine::PngWriter::encode(pixels.data(), size.width, size.height);
    ASSERT_FALSE(png.empty());

    int width = 0, height = 0;
    std::vector<std::uint8_t> decoded;
    ASSERT_TRUE(decodeWithSdlImage(png, width, height, decoded)) << IMG_GetError();
    EXPECT_EQ(width, size.width);
    EXPECT_EQ(height, size.height);
    EXPECT_EQ(decoded, pixels);
}

// The sizes run from a single pixel through one-pixel-wide rows to 640 x 96, whose 245760 raw
// bytes exceed the 32 KiB window of deflate.
INSTANTIATE_TEST_SUITE_P(Sizes, PngWriterRoundTrip,
                         ::testing::Values(SizeCase{1, 1}, SizeCase{3, 2}, SizeCase{1, 40},
                                           SizeCase{257, 13}, SizeCase{640, 96}));

TEST(PngWriter, SamePixelsGiveSameBytes) {
    std::vector<std::uint8_t> pixels = makePixels(64, 48, 7);
    EXPECT_EQ(engine::PngWriter::encode(pixels.data(), 64, 48),
              engine::PngWriter::encode(pixels.data(), 64, 48));
    std::vector<std::uint8_t> other = pixels;
    // Byte 100 is the red channel of pixel 25 in the first row; changing its lowest bit must
    // change the file.
    other[100] ^= 1;
    EXPECT_NE(engine::PngWriter::encode(pixels.data(), 64, 48),
              engine::PngWriter::encode(other.data(), 64, 48));
}

TEST(PngWriter, RefusesSizesItCannotEncode) {
    // Sixteen bytes hold exactly 2 x 2 pixels. The last call claims 2^40 pixels, so it has to be
    // refused before any pixel is read.
    std::vector<std::uint8_t> pixels(16, 255);
    EXPECT_TRUE(engine::PngWriter::encode(pixels.data(), 0, 2).empty());
    EXPECT_TRUE(engine::PngWriter::encode(pixels.data(), 2, -1).empty());
    EXPECT_TRUE(engine::PngWriter::encode(nullptr, 2, 2).empty());
    EXPECT_TRUE(engine::PngWriter::encode(pixels.data(), 1 << 20, 1 << 20).empty());
}

TEST(PngWriter, WritesAFileAndReportsAnUnwritablePath) {
    ScratchFolder folder;
    std::vector<std::uint8_t> pixels = makePixels(5, 4, 3);

    std::string path = folder.file("picture.png");
    ASSERT_TRUE(engine::PngWriter::writeFile(path, pixels.data(), 5, 4));
    EXPECT_EQ(std::filesystem::file_size(path),
              engine::PngWriter::encode(pixels.data(), 5, 4).size());
    EXPECT_FALSE(
        engine::PngWriter::writeFile(folder.file("missing/picture.png"), pixels.data(), 5, 4));
    // The size is refused before a file is created, so no empty file stays behind.
    EXPECT_FALSE(engine::PngWriter::writeFile(folder.file("empty.png"), pixels.data(), 0, 4));
    EXPECT_FALSE(std::filesystem::exists(folder.file("empty.png")));
}

}  // namespace
