/*
 * Builds and holds the description of one picture inside a texture. The factories lead to the
 * longest createWithTexture, which fills a new frame through initWithTexture. Values are stored in
 * pixels, and the point getters divide by the director's current content scale on each call, so a
 * changed scale applies to existing frames too.
 */
#include "engine/sprites/SpriteFrame.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

float contentScale() {
    return Director::getInstance().getContentScaleFactor();
}

}  // namespace

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rectInPixels) {
    Texture2D* texture = TextureCache::getInstance().addImage(filename);
    if (texture == nullptr) {
        logError("SpriteFrame: no picture '%s' for a frame", filename.c_str());
        return nullptr;
    }
    return createWithTexture(texture, rectInPixels);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rectInPixels) {
    // An untrimmed picture: upright, with no offset, and its original size equal to its rectangle.
    return createWithTexture(texture, rectInPixels, false, {}, rectInPixels.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rectInPixels,
                                            bool rotated, const Vec2& offsetInPixels,
                                            const Size& originalSizeInPixels) {
    auto* frame = new SpriteFrame();
    if (!frame->initWithTexture(texture, rectInPixels, rotated, offsetInPixels,
                                originalSizeInPixels)) {
        // The frame is not yet in the autorelease pool, so the failure path must release it
        // itself.
        frame->release();
        return nullptr;
    }
    frame->autorelease();
    return frame;
}

bool SpriteFrame::initWithTexture(Texture2D* newTexture, const Rect& rect, bool isRotated,
                                  const Vec2& offset, const Size& originalSize) {
    // Checked before any field is assigned, so a failed call leaves the frame as it was.
    if (newTexture == nullptr) {
        logError("SpriteFrame: a frame needs a texture");
        return false;
    }
    texture = newTexture;
    rectInPixels = rect;
    rotated = isRotated;
    offsetInPixels = offset;
    originalSizeInPixels = originalSize;
    return true;
}

// At scale 2, a 64 by 32 pixel rectangle at (10, 20) reads as 32 by 16 points at (5, 10).
Rect SpriteFrame::getRect() const {
    float scale = contentScale();
    return {rectInPixels.origin / scale, rectInPixels.size / scale};
}

Vec2 SpriteFrame::getOffset() const {
    return offsetInPixels / contentScale();
}

Size SpriteFrame::getOriginalSize() const {
    return originalSizeInPixels / contentScale();
}

}  // namespace engine
