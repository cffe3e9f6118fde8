/*
 * Writes small PNG files in memory with libpng and checks how the engine's image codec decodes
 * them. patternRows() makes the samples and writePng() the file. chunksOf() and fileOf() take a
 * file apart and rebuild it with valid checksums, so a test can change one thing and leave the
 * rest intact. Most results are compared with what SDL2_image makes of the same bytes, through
 * Image, through readRgbaPng() directly, or both. The last two tests state their own expectations:
 * one computes the greys from the pattern, the other looks for the reason in the log.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/image/RgbaPngReader.h"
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
    // Bits per sample, not per pixel: RGBA at 16 takes eight bytes a pixel.
    int bitDepth;
    bool interlaced;
    bool transparency;
    // The default lets a table entry stop after five values when the filter does not matter.
    int filters = PNG_ALL_FILTERS;  // the row filters libpng may choose from
};

// The callback libpng calls with each piece of output. The io pointer is the vector given to
// png_set_write_fn(), and the pieces are appended in the order they come.
void appendBytes(png_structp png, png_bytep data, png_size_t size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}

// Samples stored per pixel. A palette picture stores just one, the index, and the default branch
// stands for RGBA.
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
    // The highest value a sample can hold: 1 for one bit, 255 for eight, 65535 for sixteen.
    int top = (1 << kind.bitDepth) - 1;
    for (int y = 0; y < height; ++y) {
        // Rounded up to whole bytes: 13 samples of one bit need (13 + 7) / 8 = 2. The zero fill
        // matters, because small samples are OR-ed into place below.
        rows[y].assign((static_cast<std::size_t>(samples) * kind.bitDepth + 7) / 8, 0);
        for (int i = 0; i < samples; ++i) {
            int value = (i * 37 + y * 101) % (top + 1);
            if (kind.bitDepth == 16) {
                // PNG stores 16-bit samples with the high byte first.
                rows[y][2 * i] = static_cast<std::uint8_t>(value >> 8);
                rows[y][2 * i + 1] = static_cast<std::uint8_t>(value & 0xFF);
            } else {
                // Samples fill a byte from its high bits down. With 2 bits, sample 1 starts at bit
                // 2 and is shifted by 8 - 2 - 2 = 4; with 8 bits the shift is 0.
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
    // libpng reports an error by jumping back here with a nonzero value, so a failure in any call
    // below ends as false and the caller can still free the structs.
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;
    }
    // The output function must be set before png_write_info(), the first call here that writes
    // anything.
    png_set_write_fn(png, &out, appendBytes, nullptr);
    png_set_IHDR(png, info, width, height, kind.bitDepth, kind.colorType,
                 kind.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, 0, kind.filters);
    png_color palette[256];
    png_byte alphas[256];
    for (int i = 0; i < 256; ++i) {
        // Each index gets a colour of its own, so a wrong lookup shows. Index 2 is red 2, green
        // 253, blue 14, with alpha 10.
        palette[i] = {static_cast<png_byte>(i), static_cast<png_byte>(255 - i),
                      static_cast<png_byte>(i * 7)};
        alphas[i] = static_cast<png_byte>(i * 5);
    }
    if (kind.colorType == PNG_COLOR_TYPE_PALETTE) {
        // As many entries as the bit depth can index: 4 for two bits, 256 for eight.
        png_set_PLTE(png, info, palette, 1 << kind.bitDepth);
    }
    if (kind.transparency) {
        png_color_16 colour{};
        // For grey files, value 1 becomes the transparent one.
        colour.gray = 1;
        // For RGB files the transparent colour is the pattern's first pixel: samples 0, 1 and 2 of
        // row 0 are 0, 37 and 74. At least one pixel therefore matches it.
        colour.red = 0;
        colour.green = 37 % (1 << kind.bitDepth);
        colour.blue = 74 % (1 << kind.bitDepth);
        // With a palette only the first three entries get an alpha (0, 5 and 10) and the others
        // stay opaque. Without one the alpha count is 0 and the single colour counts.
        png_set_tRNS(png, info, alphas, kind.colorType == PNG_COLOR_TYPE_PALETTE ? 3 : 0, &colour);
    }
    // Header, palette and transparency have to precede the image data. png_write_image() makes the
    // passes of an interlaced file itself, so the same rows serve both kinds.
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, info);
    return true;
}

std::vector<std::uint8_t> writePng(const Kind& kind, int width, int height) {
    std::vector<std::vector<std::uint8_t>> rows = patternRows(kind, width, height);
    std::vector<png_bytep> pointers;
    // The pointers lead into the rows' own storage, so the rows must stay alive and unchanged in
    // size until the file is written.
    for (auto& row : rows) {
        pointers.push_back(row.data());
    }
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    bool written = writeInto(png, info, kind, width, height, pointers, out);
    // Reached after success and failure alike, so both structs are freed either way.
    png_destroy_write_struct(&png, &info);
    // Not fatal: a failed write marks the test as failed and still returns the bytes written so
    // far.
    EXPECT_TRUE(written) << kind.name;
    return out;
}

class SdlImageCodecTest : public ::testing::Test {
protected:
    // Installed before each test, as decode() goes through Image and relies on the codec being in
    // place.
    void SetUp() override { engine::sdl::installImageCodec(); }

    bool decode(const std::vector<std::uint8_t>& file, engine::Image& image) {
        // The name only labels the data; the refusal test at the end looks for it in the logged
        // errors.
        return image.initWithData(file.data(), file.size(), "test.png");
    }
};

// The pictures come out as SDL2_image made them before it was replaced, byte for byte.
TEST_F(SdlImageCodecTest, EveryKindOfPngDecodesToTheSameRgbaAsSdlImage) {
    const Kind kinds[] = {
        {"RGBA", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false},
        {"RGBA interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 8, true, false},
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
        // The odd sizes are useful: 13 one-bit samples end inside their second byte, and 13 x 7
        // does not fill whole 8 x 8 blocks of the interlacing pattern.
        std::vector<std::uint8_t> file = writePng(kind, 13, 7);
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> expected;
        // Fatal, since without the reference picture there is nothing to compare with; the
        // library's own error is printed.
        ASSERT_TRUE(decodeWithSdlImage(file, width, height, expected)) << IMG_GetError();
        engine::Image image;
        ASSERT_TRUE(decode(file, image));
        EXPECT_EQ(image.getWidth(), 13);
        EXPECT_EQ(image.getHeight(), 7);
        EXPECT_EQ(image.getPixels(), expected);
    }
}

std::uint32_t bigEndian(const std::uint8_t* p) {
    // Each byte is widened before its shift, because a byte of 128 or more shifted by 24 would not
    // fit a signed int.
    return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
           (static_cast<std::uint32_t>(p[2]) << 8) | p[3];
}

// A PNG file as its chunks (type and data), to edit and put back together with fresh checksums.
struct PngChunk {
    std::string type;
    std::vector<std::uint8_t> data;
};

std::vector<PngChunk> chunksOf(const std::vector<std::uint8_t>& file) {
    std::vector<PngChunk> chunks;
    // Starts after the 8-byte signature. A chunk is length, type, data and checksum, 12 bytes
    // besides its data: IHDR at 8 holds 13 bytes, so the next chunk begins at 8 + 12 + 13 = 33.
    // The lengths are taken as written, so the input must be well-formed, as writePng() makes it.
    for (std::size_t at = 8; at + 12 <= file.size();) {
        std::uint32_t length = bigEndian(&file[at]);
        chunks.push_back({std::string(file.begin() + at + 4, file.begin() + at + 8),
                          {file.begin() + at + 8, file.begin() + at + 8 + length}});
        at += 12 + length;
    }
    return chunks;
}

std::vector<std::uint8_t> fileOf(const std::vector<PngChunk>& chunks) {
    // The fixed eight-byte signature that opens a PNG file.
    std::vector<std::uint8_t> file = {137, 'P', 'N', 'G', 13, 10, 26, 10};
    auto word = [&](std::uint32_t v) {
        // Most significant byte first, the order bigEndian() reads.
        for (int shift = 24; shift >= 0; shift -= 8) {
            file.push_back(static_cast<std::uint8_t>(v >> shift));
        }
    };
    for (const PngChunk& chunk : chunks) {
        word(static_cast<std::uint32_t>(chunk.data.size()));
        // Marked after the length has been written, because the checksum covers the type and the
        // data but not the length. That is also why 4 is added to the data size below.
        std::size_t start = file.size();
        file.insert(file.end(), chunk.type.begin(), chunk.type.end());
        file.insert(file.end(), chunk.data.begin(), chunk.data.end());
        word(static_cast<std::uint32_t>(
            crc32(0L, &file[start], static_cast<uInt>(chunk.data.size() + 4))));
    }
    return file;
}

// The filtered rows of a file's single IDAT chunk, and the chunk made again from changed rows.
std::vector<std::uint8_t> inflated(const PngChunk& idat, std::size_t size) {
    std::vector<std::uint8_t> out(size);
    // Goes in as the room available and comes back as the number of bytes unpacked. Too small a
    // size makes uncompress() fail, so the caller works it out from the picture's dimensions.
    uLongf length = static_cast<uLongf>(size);
    EXPECT_EQ(uncompress(out.data(), &length, idat.data.data(), idat.data.size()), Z_OK);
    return out;
}

std::vector<std::uint8_t> deflated(const std::vector<std::uint8_t>& rows) {
    // Room for the worst case; the vector is cut to the length actually used once compress() has
    // reported it.
    std::vector<std::uint8_t> out(compressBound(rows.size()));
    uLongf length = static_cast<uLongf>(out.size());
    EXPECT_EQ(compress(out.data(), &length, rows.data(), rows.size()), Z_OK);
    out.resize(length);
    return out;
}

// The game's pictures take the fast reader: each filter undone, as SDL2_image decodes them.
TEST_F(SdlImageCodecTest, RgbaFilesWithEveryFilterTakeTheFastReader) {
    const Kind kinds[] = {
        {"no filter", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false, PNG_FILTER_NONE},
        {"sub", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false, PNG_FILTER_SUB},
        {"up", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false, PNG_FILTER_UP},
        {"average", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false, PNG_FILTER_AVG},
        {"paeth", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false, PNG_FILTER_PAETH},
        {"mixed", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false, PNG_ALL_FILTERS},
    };
    for (const Kind& kind : kinds) {
        // At width 1 no pixel has a left neighbour, which the sub, average and paeth filters refer
        // to; the wider rows exercise that neighbour as well.
        for (int width : {1, 13, 70}) {
            SCOPED_TRACE(std::string(kind.name) + ", width " + std::to_string(width));
            std::vector<std::uint8_t> file = writePng(kind, width, 9);
            int w = 0;
            int h = 0;
            std::vector<std::uint8_t> expected;
            ASSERT_TRUE(decodeWithSdlImage(file, w, h, expected)) << IMG_GetError();
            std::vector<std::uint8_t> fast;
            // Called directly and not through Image, where a refusal would be hidden by the
            // general way of reading.
            ASSERT_TRUE(engine::readRgbaPng(file.data(), file.size(), w, h, fast));
            EXPECT_EQ(w, width);
            EXPECT_EQ(h, 9);
            EXPECT_EQ(fast, expected);
        }
    }
}

// A file the fast reader leaves alone is read, or refused, just as SDL2_image did.
TEST_F(SdlImageCodecTest, FilesTheFastReaderLeavesAreReadTheGeneralWay) {
    const int width = 13;
    const int height = 7;
    // Each row has one filter byte before its pixels: (13 * 4 + 1) * 7 = 371 bytes.
    const std::size_t filteredSize = (width * 4 + 1) * height;
    std::vector<PngChunk> good =
        chunksOf(writePng({"RGBA", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false}, width, height));
    // The cases below address the chunks by index and unpack good[1] as the entire image data, so
    // a file split in any other way must stop the test here.
    ASSERT_EQ(good.size(), 3u);  // IHDR, IDAT, IEND
    std::vector<std::uint8_t> rows = inflated(good[1], filteredSize);
    struct Case {
        const char* name;
        // Builds the file when the loop asks for it. The lambdas refer to the locals above, which
        // outlive the table.
        std::function<std::vector<std::uint8_t>()> make;
        // Whether readRgbaPng() takes the file itself; false leaves it to the general reader.
        bool fast;
    };
    const Case cases[] = {
        {"the image data in three chunks",
         [&] {
             std::vector<std::uint8_t> all = good[1].data;
             // The last piece takes the remainder: 100 bytes would split into 33, 33 and 34. The
             // cuts fall inside one compressed stream, so a reader has to join the pieces.
             std::size_t third = all.size() / 3;
             return fileOf({good[0],
                            {"IDAT", {all.begin(), all.begin() + third}},
                            {"IDAT", {all.begin() + third, all.begin() + 2 * third}},
                            {"IDAT", {all.begin() + 2 * third, all.end()}},
                            good[2]});
         },
         true},
        {"a chunk of its own before the data",
         [&] {
             // A lower-case first letter marks a chunk as optional, so a reader that does not know
             // the type may skip it.
             return fileOf({good[0], {"prVt", {1, 2, 3}}, good[1], good[2]});
         },
         true},
        {"a suggested palette",
         [&] {
             // In an RGBA file a palette is only a suggestion for displays with few colours; the
             // pixels do not refer to it.
             return fileOf({good[0], {"PLTE", {0, 0, 0, 255, 255, 255}}, good[1], good[2]});
         },
         false},
        {"a flipped checksum",
         [&] {
             std::vector<std::uint8_t> file = fileOf(good);
             // The signature and the IHDR chunk take 8 + 25 = 33 bytes, and the length and type of
             // IDAT another 8. Past the data comes the first checksum byte, where one bit is
             // flipped.
             file[33 + 8 + good[1].data.size()] ^= 1;  // the IDAT chunk's checksum
             return file;
         },
         false},
        {"an unknown row filter",
         [&] {
             std::vector<std::uint8_t> changed = rows;
             // The filter byte of row 3, at 53 * 3 = 159. PNG defines filters 0 to 4, so 5 names
             // none.
             changed[(width * 4 + 1) * 3] = 5;
             return fileOf({good[0], {"IDAT", deflated(changed)}, good[2]});
         },
         false},
        {"a row more than the picture holds",
         [&] {
             std::vector<std::uint8_t> longer = rows;
             // One more filtered row of 53 bytes, which makes 424 where the header promises 371.
             longer.insert(longer.end(), rows.begin(), rows.begin() + width * 4 + 1);
             return fileOf({good[0], {"IDAT", deflated(longer)}, good[2]});
         },
         false},
        {"a row less",
         [&] {
             // Drops the last filtered row and its filter byte, leaving 318 bytes of the 371.
             std::vector<std::uint8_t> shorter(rows.begin(), rows.end() - (width * 4 + 1));
             return fileOf({good[0], {"IDAT", deflated(shorter)}, good[2]});
         },
         false},
        {"no end",
         [&] {
             return fileOf({good[0], good[1]});
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> file = c.make();
        int w = 0;
        int h = 0;
        std::vector<std::uint8_t> fast;
        EXPECT_EQ(engine::readRgbaPng(file.data(), file.size(), w, h, fast), c.fast);
        std::vector<std::uint8_t> expected;
        // SDL2_image decides what is right here: Image must read the file if it does and refuse it
        // if it does not.
        bool sdlRead = decodeWithSdlImage(file, w, h, expected);
        testsupport::LogCapture log;
        engine::Image image;
        EXPECT_EQ(decode(file, image), sdlRead);
        if (sdlRead) {
            // Pixels are compared only when there are any; for a refused file the matching refusal
            // is the whole check.
            EXPECT_EQ(image.getPixels(), expected);
        }
    }
}

// SDL2_image gives such files a palette of wrong colours; the grey is what the file says.
TEST_F(SdlImageCodecTest, LowBitGreyWithATransparentGreyKeepsItsGreys) {
    const Kind kind{"grey 4-bit with a transparent grey", PNG_COLOR_TYPE_GRAY, 4, false, true};
    // The same rows writePng() packs into the file, made again here so the expected greys come
    // from the source and not from a decoder.
    std::vector<std::vector<std::uint8_t>> rows = patternRows(kind, 13, 7);
    engine::Image image;
    ASSERT_TRUE(decode(writePng(kind, 13, 7), image));
    int transparent = 0;
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 13; ++x) {
            // Two samples share a byte, the even x in the high half: x = 4 and x = 5 both come
            // from byte 2.
            int grey = (rows[y][x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0x0F;
            const std::uint8_t* p = &image.getPixels()[(static_cast<std::size_t>(y) * 13 + x) * 4];
            // Times 17 stretches 0..15 to 0..255, as 15 * 17 = 255. Grey 1 is the value
            // writeInto() declares transparent: its alpha is 0 and its colour stays 17.
            std::vector<int> expected{grey * 17, grey * 17, grey * 17, grey == 1 ? 0 : 255};
            EXPECT_EQ((std::vector<int>{p[0], p[1], p[2], p[3]}), expected) << x << ", " << y;
            transparent += grey == 1;
        }
    }
    // Makes sure the pattern reached the transparent grey at all. It does at x = 12, y = 1: (12 *
    // 37 + 101) % 16 = 545 % 16 = 1.
    EXPECT_GT(transparent, 0);
}

TEST_F(SdlImageCodecTest, BrokenAndOversizedFilesAreRefusedWithTheirReason) {
    std::vector<std::uint8_t> good =
        writePng({"RGBA", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false}, 20, 20);
    std::vector<std::uint8_t> cut(good.begin(), good.begin() + good.size() / 2);
    std::vector<std::uint8_t> notPng(good);
    // Changes the second byte of the signature, the 'P', and leaves the rest of the file as it
    // was.
    notPng[1] = 'Q';
    // A valid header claiming 20000 pixels a side, as a small file can.
    std::vector<std::uint8_t> huge =
        writePng({"grey", PNG_COLOR_TYPE_GRAY, 1, false, false}, 20000, 1);
    struct Case {
        const char* name;
        // A reference, so the vectors above must outlive the table.
        const std::vector<std::uint8_t>& file;
        // A fragment the logged error has to contain, not the whole message.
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
        // A refused file leaves no partial picture behind, even when half of its data was there.
        EXPECT_TRUE(image.isEmpty());
        std::string errors = log.takeErrors();
        EXPECT_NE(errors.find(c.reason), std::string::npos) << errors;
        EXPECT_NE(errors.find("test.png"), std::string::npos) << errors;
    }
}

}  // namespace
