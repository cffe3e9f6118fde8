/*
 * Draws a picture as a three by three grid whose corners keep their size while the rest stretches
 * to the content size. The create functions resolve a file or a frame name to a sprite frame, and
 * init stores it and checks the cap insets against its size. Draw computes four cut positions per
 * axis twice, in picture pixels and in node points, and pairs them cell by cell into triangles.
 * The insets count from the picture's top while node points count from the bottom, so the vertical
 * order is reversed on the way.
 */
#include "engine/widgets/Scale9Sprite.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/widgets/FrameTexCoords.h"

namespace engine {

namespace {

float contentScale() {
    return Director::getInstance().getContentScaleFactor();
}

// A 30 by 60 picture gives the centre (10, 20, 10, 20).
Rect centreThird(const Size& size) {
    return Rect(size.width / 3, size.height / 3, size.width / 3, size.height / 3);
}

// A centre of no width or height is allowed: the edges then stretch their innermost texels.
bool fitsInside(const Rect& insets, const Size& size) {
    // The default rectangle is refused although it lies inside, because it stands for "no insets
    // given".
    return insets != Rect() && insets.size.width >= 0 && insets.size.height >= 0 &&
           insets.getMinX() >= 0 && insets.getMinY() >= 0 && insets.getMaxX() <= size.width &&
           insets.getMaxY() <= size.height;
}

// Splits a length into three spans for the corners and the middle; corners that do not fit
// shrink in proportion.
void split(float total, float low, float high, float out[4]) {
    // A total of 100 with corners 20 and 30 gives cuts 0, 20, 70, 100. A total of 30 with corners
    // 20 and 40 halves them, giving 0, 10, 10, 30, so the middle span is empty.
    if (low + high > total && low + high > 0) {
        const float shrink = total / (low + high);
        low *= shrink;
        high *= shrink;
    }
    out[0] = 0;
    out[1] = low;
    out[2] = total - high;
    out[3] = total;
}

}  // namespace

Scale9Sprite* Scale9Sprite::create(const std::string& filename, const Rect& capInsets) {
    // The texture cache has logged a missing or unreadable picture.
    Texture2D* texture = TextureCache::getInstance().addImage(filename);
    if (!texture) {
        return nullptr;
    }
    // The frame covers the whole texture and is measured in pixels, not points.
    const Rect whole(Vec2(), texture->getContentSizeInPixels());
    return createWithSpriteFrame(SpriteFrame::createWithTexture(texture, whole), capInsets);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    return createAutoreleased<Scale9Sprite>(frame, capInsets);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name,
                                                      const Rect& capInsets) {
    SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(name);
    if (!frame) {
        logError("Scale9Sprite: no sprite frame '%s'", name.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(frame, capInsets);
}

Scale9Sprite::Scale9Sprite() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

bool Scale9Sprite::init(SpriteFrame* newFrame, const Rect& insets) {
    if (!Node::init()) {
        return false;
    }
    if (!newFrame || !newFrame->getTexture()) {
        logError("Scale9Sprite: a nine-slice sprite needs a picture");
        return false;
    }
    // The frame must be stored first, since both the content size and the inset check read the
    // original size from it.
    frame = newFrame;
    setContentSize(getOriginalSize());
    setCapInsets(insets);
    return true;
}

bool Scale9Sprite::setSpriteFrame(SpriteFrame* newFrame) {
    // A refused picture leaves the current frame and insets untouched.
    if (!newFrame || !newFrame->getTexture()) {
        logError("Scale9Sprite::setSpriteFrame: null picture");
        return false;
    }
    frame = newFrame;
    // Checks the present insets against the new picture, and marks the scene as changed in either
    // case.
    setCapInsets(capInsets);
    return true;
}

Size Scale9Sprite::getOriginalSize() const {
    return frame ? frame->getRect().size : Size();
}

void Scale9Sprite::setCapInsets(const Rect& insets) {
    const Size original = getOriginalSize();
    if (fitsInside(insets, original)) {
        capInsets = insets;
    } else {
        // Omitted insets take the centre third silently; insets that do not fit are logged first.
        // The log must come before the assignment below, because setSpriteFrame passes capInsets
        // itself as the argument.
        if (insets != Rect()) {
            logError("Scale9Sprite: cap insets (%g, %g, %g, %g) do not fit a %g x %g picture",
                     insets.getMinX(), insets.getMinY(), insets.size.width, insets.size.height,
                     original.width, original.height);
        }
        capInsets = centreThird(original);
    }
    markSceneChanged();
}

void Scale9Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld,
                        std::uint8_t displayedOpacity) {
    const Size& size = getContentSize();
    const Size original = getOriginalSize();
    // Past this point the frame can be dereferenced and the target lengths given to split are
    // positive.
    if (!frame || displayedOpacity == 0 || size.width <= 0 || size.height <= 0 ||
        original.width <= 0 || original.height <= 0) {
        return;
    }
    const float scale = contentScale();
    // Source spans in picture pixels (x from the left, y from the top) and target spans in node
    // points (y from the bottom).
    const float sourceX[4] = {0, capInsets.getMinX() * scale, capInsets.getMaxX() * scale,
                              original.width * scale};
    // A picture 30 points high with a centre from 10 to 20 gives 0, 20, 40, 60 at scale 2; the
    // bottom node row takes 40 to 60.
    const float sourceY[4] = {0, capInsets.getMinY() * scale, capInsets.getMaxY() * scale,
                              original.height * scale};
    float targetX[4];
    float targetY[4];
    // Corner sizes are passed in points of the picture, so they do not grow with the content.
    split(size.width, capInsets.getMinX(), original.width - capInsets.getMaxX(), targetX);
    // The low end is the bottom in node space, so it gets the space below the centre, and the high
    // end gets the inset from the top.
    split(size.height, original.height - capInsets.getMaxY(), capInsets.getMinY(), targetY);

    const Texture2D& texture = *frame->getTexture();
    const Rect& stored = frame->getRectInPixels();
    const bool rotated = frame->isRotated();
    auto texCoordAt = [&](float x, float y) {
        return frameTexCoord(texture, stored, rotated, x, y);
    };
    const Color3B& tint = getColor();
    const Color4B color{tint.r, tint.g, tint.b, displayedOpacity};
    // The vector is a member, so clearing it lets its storage be reused by the next draw.
    vertices.clear();
    for (int row = 0; row < 3; ++row) {
        // Node row 0 is the bottom; picture rows count from the top.
        const float top = sourceY[2 - row];
        const float bottom = sourceY[3 - row];
        for (int column = 0; column < 3; ++column) {
            // Leaves out cells with no area, such as the middle once the corners have shrunk; the
            // test also covers cuts that cross slightly through rounding.
            if (targetX[column + 1] <= targetX[column] || targetY[row + 1] <= targetY[row]) {
                continue;
            }
            const float left = sourceX[column];
            const float right = sourceX[column + 1];
            const Vertex bottomLeft{nodeToWorld.apply({targetX[column], targetY[row]}),
                                    texCoordAt(left, bottom), color};
            const Vertex bottomRight{nodeToWorld.apply({targetX[column + 1], targetY[row]}),
                                     texCoordAt(right, bottom), color};
            const Vertex topLeft{nodeToWorld.apply({targetX[column], targetY[row + 1]}),
                                 texCoordAt(left, top), color};
            const Vertex topRight{nodeToWorld.apply({targetX[column + 1], targetY[row + 1]}),
                                  texCoordAt(right, top), color};
            vertices.insert(vertices.end(),
                            {bottomLeft, bottomRight, topLeft, topLeft, bottomRight, topRight});
        }
    }
    // The cells share one texture, so up to nine of them, or 54 vertices, go out in a single call.
    renderer.drawTriangles(frame->getTexture(), vertices.data(), vertices.size(),
                           BlendMode::Normal);
}

}  // namespace engine
