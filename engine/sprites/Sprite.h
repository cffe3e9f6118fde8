#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"
#include "engine/sprites/SpriteFrame.h"

namespace engine {

// A node that shows one picture: a texture rectangle or a sprite frame, drawn as one quad tinted by
// the node's colour and opacity. Its content size is the picture's untrimmed size in points; its
// anchor is the centre. The `initWith…` calls may be repeated to change the picture of a sprite in
// place; position, scale, colour, flips and the rest of the node stay. The sprite retains its
// texture and frame. Main thread only.
class Sprite : public Node {
public:
    // Each answers null (one error line) when the picture cannot be found.
    static Sprite* create();
    static Sprite* create(const std::string& filename);
    static Sprite* create(const std::string& filename, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& name);

    bool init() override;
    bool initWithFile(const std::string& filename);
    bool initWithFile(const std::string& filename, const Rect& rect);
    bool initWithTexture(Texture2D* texture);
    // `rect` in points; a rotated rectangle is stored turned 90° clockwise in the texture.
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    bool initWithSpriteFrame(SpriteFrame* frame);
    bool initWithSpriteFrameName(const std::string& name);

    // Swaps the texture and keeps the rectangle (the whole texture when there was none).
    void setTexture(Texture2D* texture);
    void setTexture(const std::string& filename);
    Texture2D* getTexture() const { return texture.get(); }
    void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    Rect getTextureRect() const;
    bool isTextureRectRotated() const { return rotated; }

    // Shows a frame: its texture, rectangle, offset and untrimmed size.
    void setSpriteFrame(SpriteFrame* frame);
    void setSpriteFrame(const std::string& name);
    void setDisplayFrame(SpriteFrame* frame) { setSpriteFrame(frame); }
    // The frame shown (made on the spot when the picture was set by texture and rectangle).
    SpriteFrame* getSpriteFrame() const;
    bool isFrameDisplayed(SpriteFrame* frame) const;

    void setFlippedX(bool flipped);
    void setFlippedY(bool flipped);
    bool isFlippedX() const { return flippedX; }
    bool isFlippedY() const { return flippedY; }

    void setBlendMode(BlendMode mode);
    BlendMode getBlendMode() const { return blend; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld,
              std::uint8_t displayedOpacity) override;

protected:
    Sprite();
    ~Sprite() override = default;

private:
    bool prepareNode();
    void showPicture(Texture2D* newTexture, const Rect& newRectInPixels, bool newRotated,
                     const Vec2& newOffsetInPixels, const Size& untrimmedSize);

    bool nodeReady = false;
    RefPtr<Texture2D> texture;
    RefPtr<SpriteFrame> frame;
    Rect rectInPixels;
    bool rotated = false;
    Vec2 offsetInPixels;
    bool flippedX = false;
    bool flippedY = false;
    BlendMode blend = BlendMode::Normal;
};

}  // namespace engine
