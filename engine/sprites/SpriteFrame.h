#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/math/Geometry.h"
#include "engine/render/Texture2D.h"

namespace engine {

// One picture inside a texture: the rectangle it occupies in pixels (for a rotated frame, its
// upright size; the texture holds it turned 90° clockwise), the offset of that rectangle's centre
// from the centre of the untrimmed original (pixels, y up) and the original's size. The frame
// retains its texture. Sizes in points divide by the director's content scale factor. Main
// thread only.
class SpriteFrame : public Ref {
public:
    // Autoreleased; null (one error line) when the picture cannot be loaded.
    static SpriteFrame* create(const std::string& filename, const Rect& rectInPixels);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rectInPixels);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rectInPixels,
                                          bool rotated, const Vec2& offsetInPixels,
                                          const Size& originalSizeInPixels);

    bool initWithTexture(Texture2D* texture, const Rect& rectInPixels, bool rotated,
                         const Vec2& offsetInPixels, const Size& originalSizeInPixels);

    Texture2D* getTexture() const { return texture.get(); }
    const Rect& getRectInPixels() const { return rectInPixels; }
    bool isRotated() const { return rotated; }
    const Vec2& getOffsetInPixels() const { return offsetInPixels; }
    const Size& getOriginalSizeInPixels() const { return originalSizeInPixels; }

    Rect getRect() const;
    Vec2 getOffset() const;
    Size getOriginalSize() const;

private:
    RefPtr<Texture2D> texture;
    Rect rectInPixels;
    bool rotated = false;
    Vec2 offsetInPixels;
    Size originalSizeInPixels;
};

}  // namespace engine
