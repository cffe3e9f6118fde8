#include "engine/render/Texture2D.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/render/Image.h"
#include "engine/render/PixelFormat.h"

namespace engine {

Texture2D* Texture2D::create(const Image& image) {
    return createAutoreleased<Texture2D>(image);
}

bool Texture2D::init(const Image& image) {
    if (image.isEmpty()) {
        logError("Texture2D: cannot make a texture of an empty image");
        return false;
    }
    width = image.getWidth();
    height = image.getHeight();
    const std::uint8_t* bytes = image.getPixels().data();
    texels.resize(static_cast<std::size_t>(width) * height);
    for (std::uint32_t& texel : texels) {
        texel = pixel::premultiply(pixel::pack(bytes[0], bytes[1], bytes[2], bytes[3]));
        bytes += 4;
    }
    static std::uint64_t contents = 0;
    contentId = ++contents;
    return true;
}

Size Texture2D::getContentSize() const {
    return getContentSizeInPixels() / Director::getInstance().getContentScaleFactor();
}

Color4B Texture2D::getPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return {0, 0, 0, 0};
    }
    return pixel::unpremultiply(texels[static_cast<std::size_t>(y) * width + x]);
}

}  // namespace engine
