#include "engine/sdl/SdlImageCodec.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/image/RgbaPngReader.h"
#include "engine/render/Image.h"

namespace engine::sdl {

namespace {

constexpr std::size_t kSignatureSize = 8;
// A side no picture of the game comes near; a file claiming more is refused before any memory
// is taken for it.
constexpr png_uint_32 kMaxSide = 16384;

struct Source {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t offset;
};

void readBytes(png_structp png, png_bytep out, png_size_t count) {
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    if (count > source->size - source->offset) {
        png_error(png, "the file ends early");
    }
    std::memcpy(out, source->data + source->offset, count);
    source->offset += count;
}

void fail(png_structp png, png_const_charp message) {
    *static_cast<std::string*>(png_get_error_ptr(png)) = message;
    png_longjmp(png, 1);
}

// A picture that decodes is drawn; what libpng merely notices (a dubious colour profile) is not
// worth a line per picture.
void ignore(png_structp /*png*/, png_const_charp /*message*/) {}

// Every kind of PNG comes out as 8-bit RGBA: palettes, grey and low bit depths expanded, the
// transparent colour or palette alphas made alpha, 16 bits cut to 8, opaque alpha added.
void askForRgba(png_structp png, png_infop info) {
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
}

// No object with a destructor may be made between setjmp and the end: libpng's errors jump back.
bool decodeInto(png_structp png, png_infop info, Source& source, std::vector<std::uint8_t>& pixels,
                std::vector<png_bytep>& rows, png_uint_32& width, png_uint_32& height) {
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;
    }
    png_set_read_fn(png, &source, readBytes);
    png_read_info(png, info);
    askForRgba(png, info);
    width = png_get_image_width(png, info);
    height = png_get_image_height(png, info);
    if (png_get_rowbytes(png, info) != static_cast<std::size_t>(width) * 4) {
        png_error(png, "unexpected row layout");
    }
    pixels.resize(static_cast<std::size_t>(width) * height * 4);
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) {
        rows[y] = pixels.data() + static_cast<std::size_t>(width) * 4 * y;
    }
    png_read_image(png, rows.data());
    // What follows the rows (notes, the end chunk) is left unread, as SDL2_image left it.
    return true;
}

// Every kind of PNG file, and the reason one cannot be read.
bool decodeWithLibpng(const std::uint8_t* data, std::size_t size, Image& out) {
    if (size < kSignatureSize || png_sig_cmp(data, 0, kSignatureSize) != 0) {
        logError("SdlImageCodec: decoding failed: not a PNG picture");
        return false;
    }
    std::string error;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, fail, ignore);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        logError("SdlImageCodec: decoding failed: out of memory");
        return false;
    }
    png_set_user_limits(png, kMaxSide, kMaxSide);
    Source source{data, size, 0};
    std::vector<std::uint8_t> pixels;
    std::vector<png_bytep> rows;
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    bool decoded = decodeInto(png, info, source, pixels, rows, width, height);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!decoded) {
        logError("SdlImageCodec: decoding failed: %s", error.c_str());
        return false;
    }
    out = Image(static_cast<int>(width), static_cast<int>(height), std::move(pixels));
    return true;
}

// The game's own kind of picture the fast way, every other kind (and a fault) through libpng.
bool decode(const std::uint8_t* data, std::size_t size, Image& out) {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    if (readRgbaPng(data, size, width, height, pixels)) {
        out = Image(width, height, std::move(pixels));
        return true;
    }
    return decodeWithLibpng(data, size, out);
}

}  // namespace

void installImageCodec() {
    Image::setCodec({decode});
}

}  // namespace engine::sdl
