/*
 * Builds pictures from raw pixels or encoded bytes and writes them out as PNG. Decoding goes
 * through one codec shared by the whole program, so `initWithData` fails until `setCodec` has
 * installed one.
 */
#include "engine/render/Image.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/image/PngWriter.h"

namespace engine {

namespace {

// Built on first use, so the codec can be installed even during static initialisation.
Image::Codec& installedCodec() {
    static Image::Codec codec;
    return codec;
}

}  // namespace

void Image::setCodec(Codec codec) {
    installedCodec() = std::move(codec);
}

Image::Image(int width, int height, std::vector<std::uint8_t> pixels)
    : width(width), height(height), pixels(std::move(pixels)) {
    // `this->` matters here: the bare name is the parameter, already moved from. A 2 x 3 picture
    // needs 2 * 3 * 4 = 24 bytes.
    if (this->pixels.size() != static_cast<std::size_t>(width) * height * 4) {
        logError("Image: %d x %d needs %zu bytes, got %zu; image left empty", width, height,
                 static_cast<std::size_t>(width) * height * 4, this->pixels.size());
        this->width = 0;
        this->height = 0;
        this->pixels.clear();
    }
}

bool Image::initWithData(const std::uint8_t* data, std::size_t size, const std::string& name) {
    const Codec& codec = installedCodec();
    if (!codec.decode) {
        logError("Image: no image decoder installed to read '%s'", name.c_str());
        return false;
    }
    // Decoding into a local keeps this image's old size and pixels when the codec fails halfway or
    // yields an empty picture.
    Image decoded;
    if (data == nullptr || size == 0 || !codec.decode(data, size, decoded) || decoded.isEmpty()) {
        logError("Image: '%s' is not a picture this build can read", name.c_str());
        return false;
    }
    *this = std::move(decoded);
    return true;
}

bool Image::saveToPng(const std::string& path) const {
    if (isEmpty()) {
        logError("Image: nothing to write to '%s' (empty image)", path.c_str());
        return false;
    }
    return PngWriter::writeFile(path, pixels.data(), width, height);
}

}  // namespace engine
