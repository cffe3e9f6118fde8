#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/sprites/Sprite.h"

namespace engine {

// A bar that shows part of a sprite's picture: the covered part grows from the midpoint
// (normalised, (0, 0.5) fills from the left edge) along the axes whose bar change rate is 1 and
// covers the whole picture along axes whose rate is 0; percentage 0 … 100. The sprite is
// retained, not a child: the timer draws it with the sprite's colour and its own opacity (times
// the sprite's). Its content size is the sprite's; anchored at its centre. Main thread only.
class ProgressTimer : public Node {
public:
    // Null (one error line) without a sprite.
    static ProgressTimer* create(Sprite* sprite);

    ProgressTimer();
    using Node::init;
    bool init(Sprite* sprite);

    Sprite* getSprite() const { return sprite.get(); }
    void setSprite(Sprite* value);
    // Kept within 0 … 100.
    void setPercentage(float value);
    float getPercentage() const { return percentage; }
    void setMidpoint(const Vec2& value);
    const Vec2& getMidpoint() const { return midpoint; }
    void setBarChangeRate(const Vec2& value);
    const Vec2& getBarChangeRate() const { return barChangeRate; }

    // The covered part in node space.
    Rect getCoveredRect() const;

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld,
              std::uint8_t displayedOpacity) override;

private:
    RefPtr<Sprite> sprite;
    RefPtr<SpriteFrame> frame;  // what the sprite showed when last drawn
    float percentage = 0;
    Vec2 midpoint{0.5f, 0.5f};
    Vec2 barChangeRate{1, 1};
};

}  // namespace engine
