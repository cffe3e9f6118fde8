/*
 * Keeps one picture as a texture, a pixel rectangle, a rotation flag and a pixel offset, and turns
 * it into two triangles when drawn. The factories go through an init method, and the init methods
 * and the setters that replace the whole picture end in showPicture. Callers give rectangles in
 * points; they are converted to pixels on the way in and divided by the content scale again for
 * drawing. A sprite also remembers the frame it was given, and drops it as soon as its texture or
 * rectangle is set directly.
 */
#include "engine/sprites/Sprite.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/sprites/SpriteFrameCache.h"

namespace engine {

namespace {

float contentScale() {
    return Director::getInstance().getContentScaleFactor();
}

// Points to texture pixels: at scale 2, a 20 by 30 rectangle at (10, 5) becomes 40 by 60 at (20,
// 10).
Rect toPixels(const Rect& points) {
    float scale = contentScale();
    return {points.origin * scale, points.size * scale};
}

// The picture of a file, or null after an error line.
Texture2D* pictureNamed(const std::string& filename) {
    Texture2D* found = TextureCache::getInstance().addImage(filename);
    if (found == nullptr) {
        logError("Sprite: no picture '%s'", filename.c_str());
    }
    return found;
}

// Runs the given init on a new sprite and settles its ownership: a failed init releases it and
// yields null, a successful one hands it to the autorelease pool, so a caller who wants to keep it
// must retain it or add it to a parent.
template <typename Init>
Sprite* made(Sprite* sprite, Init&& init) {
    if (!init(sprite)) {
        sprite->release();
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

}  // namespace

Sprite::Sprite() {
    setAnchorPoint({0.5f, 0.5f});
}

Sprite* Sprite::create() {
    return made(new Sprite(), [](Sprite* s) { return s->init(); });
}

Sprite* Sprite::create(const std::string& filename) {
    return made(new Sprite(), [&](Sprite* s) { return s->initWithFile(filename); });
}

Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
    return made(new Sprite(), [&](Sprite* s) { return s->initWithFile(filename, rect); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return made(new Sprite(), [&](Sprite* s) { return s->initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    return made(new Sprite(),
                [&](Sprite* s) { return s->initWithTexture(texture, rect, rotated); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return made(new Sprite(), [&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    return made(new Sprite(), [&](Sprite* s) { return s->initWithSpriteFrameName(name); });
}

// Node::init runs until it has succeeded once and is then skipped. That is why a repeated initWith
// call changes the picture without resetting the node's other state.
bool Sprite::prepareNode() {
    if (!nodeReady) {
        nodeReady = Node::init();
    }
    return nodeReady;
}

bool Sprite::init() {
    if (!prepareNode()) {
        return false;
    }
    // With an empty rectangle draw returns early, and the first texture given to setTexture is
    // then shown whole.
    showPicture(nullptr, {}, false, {}, {});
    return true;
}

bool Sprite::initWithFile(const std::string& filename) {
    // The lookup comes first, so a missing file leaves a sprite that already shows something
    // unchanged.
    Texture2D* found = pictureNamed(filename);
    return found != nullptr && initWithTexture(found);
}

bool Sprite::initWithFile(const std::string& filename, const Rect& rect) {
    Texture2D* found = pictureNamed(filename);
    return found != nullptr && initWithTexture(found, rect, false);
}

bool Sprite::initWithTexture(Texture2D* newTexture) {
    if (newTexture == nullptr) {
        logError("Sprite: initWithTexture without a texture");
        return false;
    }
    // The size is asked for in points because the overload called here converts its rectangle to
    // pixels.
    return initWithTexture(newTexture, {Vec2(), newTexture->getContentSize(contentScale())}, false);
}

bool Sprite::initWithTexture(Texture2D* newTexture, const Rect& rect, bool isRotated) {
    if (newTexture == nullptr) {
        logError("Sprite: initWithTexture without a texture");
        return false;
    }
    if (!prepareNode()) {
        return false;
    }
    // The picture no longer comes from a frame; a frame left here would still be returned by
    // getSpriteFrame.
    frame.reset();
    showPicture(newTexture, toPixels(rect), isRotated, {}, rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* newFrame) {
    if (newFrame == nullptr) {
        logError("Sprite: initWithSpriteFrame without a frame");
        return false;
    }
    if (!prepareNode()) {
        return false;
    }
    setSpriteFrame(newFrame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
    SpriteFrame* found = SpriteFrameCache::getInstance().getSpriteFrameByName(name);
    if (found == nullptr) {
        logError("Sprite: no sprite frame '%s'", name.c_str());
        return false;
    }
    return initWithSpriteFrame(found);
}

// Replaces the picture's fields together and marks the scene changed. The rectangle and offset are
// in pixels but untrimmedSize is in points, since it becomes the content size. The remembered
// frame is left alone, so callers reset or set it themselves.
void Sprite::showPicture(Texture2D* newTexture, const Rect& newRectInPixels, bool newRotated,
                         const Vec2& newOffsetInPixels, const Size& untrimmedSize) {
    texture = newTexture;
    rectInPixels = newRectInPixels;
    rotated = newRotated;
    offsetInPixels = newOffsetInPixels;
    setContentSize(untrimmedSize);
    markSceneChanged();
}

void Sprite::setTexture(Texture2D* newTexture) {
    if (newTexture == texture.get()) {
        return;
    }
    frame.reset();
    // With no rectangle yet, the whole texture is taken and the content size follows it. Otherwise
    // the pixel rectangle, rotation, offset and content size stay, even if the new texture has
    // other dimensions. Null also takes that second path.
    if (newTexture && rectInPixels.size == Size()) {
        showPicture(newTexture, {Vec2(), newTexture->getContentSizeInPixels()}, false, {},
                    newTexture->getContentSize(contentScale()));
        return;
    }
    texture = newTexture;
    markSceneChanged();
}

void Sprite::setTexture(const std::string& filename) {
    if (Texture2D* found = pictureNamed(filename)) {
        setTexture(found);
    }
}

void Sprite::setTextureRect(const Rect& rect) {
    setTextureRect(rect, false, rect.size);
}

void Sprite::setTextureRect(const Rect& rect, bool isRotated, const Size& untrimmedSize) {
    frame.reset();
    // The offset is zeroed, so a rectangle smaller than untrimmedSize is drawn in the middle of
    // it.
    showPicture(texture.get(), toPixels(rect), isRotated, {}, untrimmedSize);
}

Rect Sprite::getTextureRect() const {
    float scale = contentScale();
    return {rectInPixels.origin / scale, rectInPixels.size / scale};
}

void Sprite::setSpriteFrame(SpriteFrame* newFrame) {
    if (newFrame == nullptr) {
        logError("Sprite: setSpriteFrame without a frame");
        return;
    }
    // Hold the frame before letting go of the old one: they may be the same object.
    RefPtr<SpriteFrame> keep(newFrame);
    // getOriginalSize answers in points, as showPicture wants for the content size, while the
    // rectangle and offset are passed in pixels.
    showPicture(newFrame->getTexture(), newFrame->getRectInPixels(), newFrame->isRotated(),
                newFrame->getOffsetInPixels(), newFrame->getOriginalSize());
    frame = std::move(keep);
}

void Sprite::setSpriteFrame(const std::string& name) {
    SpriteFrame* found = SpriteFrameCache::getInstance().getSpriteFrameByName(name);
    if (found == nullptr) {
        logError("Sprite: no sprite frame '%s'", name.c_str());
        return;
    }
    setSpriteFrame(found);
}

// Without a remembered frame, each call builds a new autoreleased one and does not store it, so
// two calls give different objects; use isFrameDisplayed rather than comparing pointers. The
// content size is scaled back to pixels to serve as the original size.
SpriteFrame* Sprite::getSpriteFrame() const {
    if (frame) {
        return frame.get();
    }
    if (!texture) {
        return nullptr;
    }
    float scale = contentScale();
    return SpriteFrame::createWithTexture(texture.get(), rectInPixels, rotated, offsetInPixels,
                                          getContentSize() * scale);
}

// Compares by value, so a different frame object with the same texture, rectangle, rotation and
// offset counts as displayed. The untrimmed size is not compared.
bool Sprite::isFrameDisplayed(SpriteFrame* candidate) const {
    return candidate != nullptr && candidate->getTexture() == texture.get() &&
           candidate->getRectInPixels() == rectInPixels && candidate->isRotated() == rotated &&
           candidate->getOffsetInPixels() == offsetInPixels;
}

void Sprite::setFlippedX(bool flipped) {
    if (flippedX != flipped) {
        flippedX = flipped;
        markSceneChanged();
    }
}

void Sprite::setFlippedY(bool flipped) {
    if (flippedY != flipped) {
        flippedY = flipped;
        markSceneChanged();
    }
}

void Sprite::setBlendMode(BlendMode mode) {
    if (blend != mode) {
        blend = mode;
        markSceneChanged();
    }
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld,
                  std::uint8_t displayedOpacity) {
    if (rectInPixels.size.width <= 0 || rectInPixels.size.height <= 0 || displayedOpacity == 0) {
        return;
    }
    // From here on everything is in points in the node's own space. For example, at scale 2 with a
    // 100 by 80 content size, a 120 by 100 pixel rectangle gives w = 60 and h = 50, and an offset
    // of (10, -4) pixels puts the lower left corner at x0 = 20 + 5 = 25, y0 = 15 - 2 = 13.
    float scale = contentScale();
    const Size& content = getContentSize();
    float w = rectInPixels.size.width / scale;
    float h = rectInPixels.size.height / scale;
    // The trimmed picture sits at its offset from the centre of the untrimmed one.
    float x0 = (content.width - w) / 2 + offsetInPixels.x / scale;
    float y0 = (content.height - h) / 2 + offsetInPixels.y / scale;
    // A flip mirrors the quad's place within the content size, here from 25 to 100 - 25 - 60 = 15.
    // The swap of texture coordinates further down mirrors the image itself; without this step an
    // off-centre trimmed picture would shift when flipped.
    if (flippedX) {
        x0 = content.width - x0 - w;
    }
    if (flippedY) {
        y0 = content.height - y0 - h;
    }

    // Texture coordinates of the corners bottom-left, bottom-right, top-left, top-right.
    Vec2 uv[4];
    if (texture) {
        float texW = static_cast<float>(texture->getPixelsWide());
        float texH = static_cast<float>(texture->getPixelsHigh());
        const Rect& r = rectInPixels;
        // The rectangle keeps its upright size, so in the texture its height runs across and its
        // width runs down: 30 by 50 at (10, 20) covers x 10 to 60 and y 20 to 50. The picture's
        // bottom-left corner lies at the top left of that area.
        if (rotated) {
            float left = r.getMinX() / texW, right = (r.getMinX() + r.size.height) / texW;
            float top = r.getMinY() / texH, bottom = (r.getMinY() + r.size.width) / texH;
            uv[0] = {left, top};
            uv[1] = {left, bottom};
            uv[2] = {right, top};
            uv[3] = {right, bottom};
        } else {
            float left = r.getMinX() / texW, right = r.getMaxX() / texW;
            float top = r.getMinY() / texH, bottom = r.getMaxY() / texH;
            uv[0] = {left, bottom};
            uv[1] = {right, bottom};
            uv[2] = {left, top};
            uv[3] = {right, top};
        }
        // Swapping after the rotation is resolved makes the flips act on the upright picture's
        // axes, whichever way it is stored.
        if (flippedX) {
            std::swap(uv[0], uv[1]);
            std::swap(uv[2], uv[3]);
        }
        if (flippedY) {
            std::swap(uv[0], uv[2]);
            std::swap(uv[1], uv[3]);
        }
    }
    const Color3B& tint = getColor();
    Color4B color{tint.r, tint.g, tint.b, displayedOpacity};
    Vec2 corner[4] = {nodeToWorld.apply({x0, y0}), nodeToWorld.apply({x0 + w, y0}),
                      nodeToWorld.apply({x0, y0 + h}), nodeToWorld.apply({x0 + w, y0 + h})};
    // Two triangles sharing the diagonal from bottom-right to top-left.
    static constexpr int order[6] = {0, 1, 2, 2, 1, 3};
    Vertex vertices[6];
    for (int i = 0; i < 6; ++i) {
        vertices[i] = {corner[order[i]], uv[order[i]], color};
    }
    renderer.drawTriangles(texture.get(), vertices, 6, blend);
}

}  // namespace engine
