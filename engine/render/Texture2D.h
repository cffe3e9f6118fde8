#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "engine/base/Ref.h"
#include "engine/math/Geometry.h"

namespace engine {

class Image;

// What a GPU back end keeps of a texture (its copy in video memory), freed with the texture.
class TextureUpload {
public:
    virtual ~TextureUpload() = default;
};

// A picture ready to draw: RGBA8 texels kept in memory, premultiplied by their alpha (so sampling
// between a transparent and an opaque texel does not bleed colour), rows from the top, packed
// one texel per 32-bit word with red in the lowest byte. Its size in points is its size in pixels
// divided by the content scale factor its user passes in. Created by `TextureCache` for files or by
// `create` for pictures made in memory (labels); shared by counted references. Main thread only.
class Texture2D : public Ref {
public:
    // Autoreleased; null (one error line) for an empty image.
    static Texture2D* create(const Image& image);

    bool init(const Image& image);

    int getPixelsWide() const { return width; }
    int getPixelsHigh() const { return height; }
    Size getContentSizeInPixels() const {
        return {static_cast<float>(width), static_cast<float>(height)};
    }
    Size getContentSize(float contentScaleFactor) const;

    const std::uint32_t* getTexels() const { return texels.get(); }
    // A number no other texture's texels had in this process, new whenever `init` runs, so a
    // recorded frame can tell whether it would sample the same picture again.
    std::uint64_t getContentId() const { return contentId; }
    // The straight-alpha colour of one texel (for tests and hit tests by alpha).
    Color4B getPixel(int x, int y) const;

    // Bilinear filtering (the default) or nearest texel, for pixel art shown at whole scales.
    void setAntiAliasTexParameters() { smooth = true; }
    void setAliasTexParameters() { smooth = false; }
    bool isAntiAliased() const { return smooth; }

    // The GPU renderer's copy of the texels: made when the texture is first drawn, dropped by
    // `init` (new texels) and with the texture. Kept beside the texels, which every drawing
    // call sees as const.
    TextureUpload* getUpload() const { return upload.get(); }
    void setUpload(std::unique_ptr<TextureUpload> copy) const { upload = std::move(copy); }

private:
    int width = 0;
    int height = 0;
    std::unique_ptr<std::uint32_t[]> texels;
    std::uint64_t contentId = 0;
    bool smooth = true;
    mutable std::unique_ptr<TextureUpload> upload;
};

}  // namespace engine
