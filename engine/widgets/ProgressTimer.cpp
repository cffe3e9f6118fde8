/*
 * Draws the part of a sprite's picture that a percentage covers, as one textured rectangle. The
 * setters store normalised values, getCoveredRect turns them into a rectangle in the node's
 * points, and draw cuts that rectangle to where the picture lies and maps its corners to texture
 * coordinates. The sprite supplies frame, tint, opacity and blend mode at draw time, but its size
 * is copied when it is set.
 */
#include "engine/widgets/ProgressTimer.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/render/Renderer.h"
#include "engine/widgets/FrameTexCoords.h"

namespace engine {

namespace {

// One axis of the covered part, normalised: it spans `extent` of the whole around the
// midpoint, in proportion to the midpoint's place.
void coveredSpan(float mid, float rate, float alpha, float& low, float& high) {
    // A rate of 1 makes the extent equal alpha, a rate of 0 keeps it at 1, and values between mix
    // the two. With mid 0.5, rate 1 and alpha 0.4 the span is 0.3 to 0.7; with mid 0 it is 0 to
    // 0.4.
    const float extent = std::clamp(rate, 0.0f, 1.0f) * alpha + (1 - std::clamp(rate, 0.0f, 1.0f));
    const float m = std::clamp(mid, 0.0f, 1.0f);
    low = m - extent * m;
    high = m + extent * (1 - m);
}

}  // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    return createAutoreleased<ProgressTimer>(sprite);
}

ProgressTimer::ProgressTimer() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

bool ProgressTimer::init(Sprite* newSprite) {
    if (!Node::init()) {
        return false;
    }
    if (!newSprite) {
        logError("ProgressTimer: a progress timer needs a sprite");
        return false;
    }
    setSprite(newSprite);
    return true;
}

void ProgressTimer::setSprite(Sprite* value) {
    sprite = value;
    // The cached frame belongs to the previous sprite; draw fetches a new one when it finds none.
    frame.reset();
    setContentSize(sprite ? sprite->getContentSize() : Size());
}

void ProgressTimer::setPercentage(float value) {
    const float clamped = std::clamp(value, 0.0f, 100.0f);
    // Compared after clamping, so going from 100 to 150 does not mark the scene as changed.
    if (clamped != percentage) {
        percentage = clamped;
        markSceneChanged();
    }
}

void ProgressTimer::setMidpoint(const Vec2& value) {
    midpoint = Vec2(std::clamp(value.x, 0.0f, 1.0f), std::clamp(value.y, 0.0f, 1.0f));
    markSceneChanged();
}

void ProgressTimer::setBarChangeRate(const Vec2& value) {
    barChangeRate = value;
    markSceneChanged();
}

Rect ProgressTimer::getCoveredRect() const {
    const Size& size = getContentSize();
    const float alpha = percentage / 100;
    float x0 = 0;
    float x1 = 0;
    float y0 = 0;
    float y1 = 0;
    coveredSpan(midpoint.x, barChangeRate.x, alpha, x0, x1);
    coveredSpan(midpoint.y, barChangeRate.y, alpha, y0, y1);
    return Rect(x0 * size.width, y0 * size.height, (x1 - x0) * size.width, (y1 - y0) * size.height);
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& nodeToWorld,
                         std::uint8_t displayedOpacity) {
    if (!sprite || !sprite->getTexture() || displayedOpacity == 0) {
        return;
    }
    // The frame is fetched again when the sprite shows another one, so a change of picture is
    // followed without a call to the timer.
    if (!frame || !sprite->isFrameDisplayed(frame.get())) {
        frame = sprite->getSpriteFrame();
    }
    if (!frame) {
        return;
    }
    const float scale = Director::getInstance().getContentScaleFactor();
    const Size& content = getContentSize();
    const Rect& stored = frame->getRectInPixels();
    // The picture (trimmed or not) sits in the content as the sprite would show it.
    const Size picture = stored.size / scale;
    // A trimmed picture is centred and then moved by its offset. With content 100 wide, a 60 pixel
    // picture, scale 2 and offset 10, it is 30 points wide and starts at 35 + 5 = 40.
    const Vec2 origin((content.width - picture.width) / 2 + frame->getOffsetInPixels().x / scale,
                      (content.height - picture.height) / 2 + frame->getOffsetInPixels().y / scale);
    const Rect covered = getCoveredRect();
    // The percentage counts over the whole content, trimmed borders included. In that example a
    // bar filling from the left shows nothing until it passes 40.
    const float x0 = std::max(covered.getMinX(), origin.x);
    const float x1 = std::min(covered.getMaxX(), origin.x + picture.width);
    const float y0 = std::max(covered.getMinY(), origin.y);
    const float y1 = std::min(covered.getMaxY(), origin.y + picture.height);
    if (x1 <= x0 || y1 <= y0) {
        return;
    }
    const Texture2D& texture = *frame->getTexture();
    const bool rotated = frame->isRotated();
    // Node points to picture pixels from the top left.
    auto texCoordAt = [&](float x, float y) {
        // Node y grows upwards and picture y downwards, so the picture's top edge maps to 0.
        return frameTexCoord(texture, stored, rotated, (x - origin.x) * scale,
                             (origin.y + picture.height - y) * scale);
    };
    const Color3B& tint = sprite->getColor();
    // Adding 127 rounds to the nearest value: opacities 100 and 150 give 15127 / 255 = 59, where
    // plain division would give 58.
    const auto alpha =
        static_cast<std::uint8_t>((displayedOpacity * sprite->getOpacity() + 127) / 255);
    const Color4B color{tint.r, tint.g, tint.b, alpha};
    const Vertex bottomLeft{nodeToWorld.apply({x0, y0}), texCoordAt(x0, y0), color};
    const Vertex bottomRight{nodeToWorld.apply({x1, y0}), texCoordAt(x1, y0), color};
    const Vertex topLeft{nodeToWorld.apply({x0, y1}), texCoordAt(x0, y1), color};
    const Vertex topRight{nodeToWorld.apply({x1, y1}), texCoordAt(x1, y1), color};
    // Two triangles that share the edge from bottom right to top left.
    const Vertex vertices[6] = {bottomLeft, bottomRight, topLeft, topLeft, bottomRight, topRight};
    renderer.drawTriangles(&texture, vertices, 6, sprite->getBlendMode());
}

}  // namespace engine
