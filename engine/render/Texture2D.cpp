/*
 * Converts a decoded picture into premultiplied texel words and answers size and colour questions
 * from them. `init` refuses an empty picture before it touches any member, so a failed call leaves
 * the earlier texels, upload and id in place.
 */
#include "engine/render/Texture2D.h"

#include <cstring>

#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/render/PixelBlock.h"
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
    upload.reset();
    width = image.getWidth();
    height = image.getHeight();
    // Straight RGBA bytes are the words of PixelFormat.h before premultiplying. Pictures load
    // while the game starts, so this goes four texels at a time, copying opaque ones as they are.
    const std::uint8_t* bytes = image.getPixels().data();
    std::size_t count = static_cast<std::size_t>(width) * height;
    texels.reset(new std::uint32_t[count]);
    std::size_t i = 0;
    for (; i + pixel::kBlockSize <= count; i += pixel::kBlockSize) {
        pixel::Block block;
        std::memcpy(&block, bytes + i * 4, sizeof block);
        pixel::storeBlock(texels.get() + i,
                          pixel::isOpaque(block) ? block : pixel::premultiply(block));
    }
    // Texels left after the last full block: of 10 texels, taken four at a time, the loop above
    // converts 0 to 7 and this one 8 and 9.
    for (; i < count; ++i) {
        const std::uint8_t* b = bytes + i * 4;
        texels[i] = pixel::premultiply(pixel::pack(b[0], b[1], b[2], b[3]));
    }
    // The first id given is 1, so 0 means `init` has never succeeded on this texture.
    static std::uint64_t contents = 0;
    contentId = ++contents;
    return true;
}

Size Texture2D::getContentSize(float contentScaleFactor) const {
    return getContentSizeInPixels() / contentScaleFactor;
}

Color4B Texture2D::getPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return {0, 0, 0, 0};
    }
    // Rows lie end to end: in a texture 10 wide, (3, 2) is word 23.
    return pixel::unpremultiply(texels[static_cast<std::size_t>(y) * width + x]);
}

}  // namespace engine
