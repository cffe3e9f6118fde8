#include <gtest/gtest.h>
#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "engine/sdl/SdlImageCodec.h"
#include "support/LogCapture.h"

#include "support/SdlImageDecode.h"

namespace {

// One kind of PNG file: libpng's colour type, bit depth and interlacing, and whether it carries
// a transparent colour (or, with a palette, palette alphas).
struct Kind {
    const char* name;
    int colorType;
    int bitDepth;
    bool interlaced;
    bool transparency;
};

void appendBytes(png_structp png, png_bytep data, png_size_t size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}

int channelsOf(int colorType) {
    switch (colorType) {
        case PNG_COLOR_TYPE_GRAY:
        case PNG_COLOR_TYPE_PALETTE:
            return 1;
        case PNG_COLOR_TYPE_GRAY_ALPHA:
            return 2;
        case PNG_COLOR_TYPE_RGB:
            return 3;
        default:
            return 4;
    }
}

// Rows of `kind` holding a pattern that reaches every value its samples can take, packed as the
// file stores them.
std::vector<std::vector<std::uint8_t>> patternRows(const Kind& kind, int width, int height) {
    int samples = width * channelsOf(kind.colorType);
    std::vector<std::vector<std::uint8_t>> rows(height);
    int top = (1 << kind.bitDepth) - 1;
    for (int y = 0; y < height; ++y) {
        rows[y].assign((static_cast<std::size_t>(samples) * kind.bitDepth + 7) / 8, 0);
        for (int i = 0; i < samples; ++i) {
            int value = (i * 37 + y * 101) % (top + 1);
            if (kind.bitDepth == 16) {
                rows[y][2 * i] = static_cast<std::uint8_t>(value >> 8);
                rows[y][2 * i + 1] = static_cast<std::uint8_t>(value & 0xFF);
            } else {
                int bit = i * kind.bitDepth;
                rows[y][bit / 8] |=
                    static_cast<std::uint8_t>(value << (8 - kind.bitDepth - bit % 8));
            }
        }
    }
    return rows;
}

// Writes the file with libpng itself; nothing with a destructor is made after setjmp.
bool writeInto(png_structp png, png_infop info, const Kind& kind, int width, int height,
               std::vector<png_bytep>& rows, std::vector<std::uint8_t>& out) {
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;
    }
    png_set_write_fn(png, &out, appendBytes, nullptr);
    png_set_IHDR(png, info, width, height, kind.bitDepth, kind.colorType,
                 kind.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[256];
    png_byte alphas[256];
    for (int i = 0; i < 256; ++i) {
        palette[i] = {static_cast<png_byte>(i), static_cast<png_byte>(255 - i),
                      static_cast<png_byte>(i * 7)};
        alphas[i] = static_cast<png_byte>(i * 5);
    }
    if (kind.colorType == PNG_COLOR_TYPE_PALETTE) {
        png_set_PLTE(png, info, palette, 1 << kind.bitDepth);
    }
    if (kind.transparency) {
        png_color_16 colour{};
        colour.gray = 1;
        colour.red = 0;
        colour.green = 37 % (1 << kind.bitDepth);
        colour.blue = 74 % (1 << kind.bitDepth);
        png_set_tRNS(png, info, alphas, kind.colorType == PNG_COLOR_TYPE_PALETTE ? 3 : 0, &colour);
    }
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, info);
    return true;
}

std::vector<std::uint8_t> writePng(const Kind& kind, int width, int height) {
    std::vector<std::vector<std::uint8_t>> rows = patternRows(kind, width, height);
    std::vector<png_bytep> pointers;
    for (auto& row : rows) {
        pointers.push_back(row.data());
    }
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    bool written = writeInto(png, info, kind, width, height, pointers, out);
    png_destroy_write_struct(&png, &info);
    EXPECT_TRUE(written) << kind.name;
    return out;
}

class SdlImageCodecTest : public ::testing::Test {
protected:
    void SetUp() override { engine::sdl::installImageCodec(); }

    bool decode(const std::vector<std::uint8_t>& file, engine::Image& image) {
        return image.initWithData(file.data(), file.size(), "test.png");
    }
};

// The pictures come out as SDL2_image made them before it was replaced, byte for byte.
TEST_F(SdlImageCodecTest, EveryKindOfPngDecodesToTheSameRgbaAsSdlImage) {
    const Kind kinds[] = {
        {"RGBA", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false},
        {"RGB", PNG_COLOR_TYPE_RGB, 8, false, false},
        {"RGB with a transparent colour", PNG_COLOR_TYPE_RGB, 8, false, true},
        {"RGB interlaced", PNG_COLOR_TYPE_RGB, 8, true, false},
        {"RGBA 16-bit", PNG_COLOR_TYPE_RGB_ALPHA, 16, false, false},
        {"grey", PNG_COLOR_TYPE_GRAY, 8, false, false},
        {"grey 1-bit", PNG_COLOR_TYPE_GRAY, 1, false, false},
        {"grey 16-bit", PNG_COLOR_TYPE_GRAY, 16, false, false},
        {"grey with alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, false},
        {"palette", PNG_COLOR_TYPE_PALETTE, 8, false, false},
        {"palette with alphas", PNG_COLOR_TYPE_PALETTE, 8, false, true},
        {"palette 2-bit interlaced", PNG_COLOR_TYPE_PALETTE, 2, true, false},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        std::vector<std::uint8_t> file = writePng(kind, 13, 7);
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> expected;
        ASSERT_TRUE(decodeWithSdlImage(file, width, height, expected)) << IMG_GetError();
        engine::Image image;
        ASSERT_TRUE(decode(file, image));
        EXPECT_EQ(image.getWidth(), 13);
        EXPECT_EQ(image.getHeight(), 7);
        EXPECT_EQ(image.getPixels(), expected);
    }
}

// SDL2_image gives such files a palette of wrong colours; the grey is what the file says.
TEST_F(SdlImageCodecTest, LowBitGreyWithATransparentGreyKeepsItsGreys) {
    const Kind kind{"grey 4-bit with a transparent grey", PNG_COLOR_TYPE_GRAY, 4, false, true};
    std::vector<std::vector<std::uint8_t>> rows = patternRows(kind, 13, 7);
    engine::Image image;
    ASSERT_TRUE(decode(writePng(kind, 13, 7), image));
    int transparent = 0;
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 13; ++x) {
            int grey = (rows[y][x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0x0F;
            const std::uint8_t* p = &image.getPixels()[(static_cast<std::size_t>(y) * 13 + x) * 4];
            std::vector<int> expected{grey * 17, grey * 17, grey * 17, grey == 1 ? 0 : 255};
            EXPECT_EQ((std::vector<int>{p[0], p[1], p[2], p[3]}), expected) << x << ", " << y;
            transparent += grey == 1;
        }
    }
    EXPECT_GT(transparent, 0);
}

TEST_F(SdlImageCodecTest, BrokenAndOversizedFilesAreRefusedWithTheirReason) {
    std::vector<std::uint8_t> good =
        writePng({"RGBA", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false}, 20, 20);
    std::vector<std::uint8_t> cut(good.begin(), good.begin() + good.size() / 2);
    std::vector<std::uint8_t> notPng(good);
    notPng[1] = 'Q';
    // A valid header claiming 20000 pixels a side, as a small file can.
    std::vector<std::uint8_t> huge =
        writePng({"grey", PNG_COLOR_TYPE_GRAY, 1, false, false}, 20000, 1);
    struct Case {
        const char* name;
        const std::vector<std::uint8_t>& file;
        const char* reason;
    };
    const Case cases[] = {
        {"cut in half", cut, "ends early"},
        {"not a PNG", notPng, "not a PNG"},
        {"too wide", huge, "IHDR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::LogCapture log;
        engine::Image image;
        EXPECT_FALSE(decode(c.file, image));
        EXPECT_TRUE(image.isEmpty());
        std::string errors = log.takeErrors();
        EXPECT_NE(errors.find(c.reason), std::string::npos) << errors;
        EXPECT_NE(errors.find("test.png"), std::string::npos) << errors;
    }
}

}  // namespace
