#pragma once

#include "engine/scene/Layer.h"

namespace engine {

// A layer that fills its content rectangle with one colour; the colour's alpha becomes the
// node's opacity, which cascades from its parents like any other.
class LayerColor : public Layer {
public:
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);

    // Transparent black, window-sized.
    bool init() override;
    // Window-sized.
    bool init(const Color4B& color);
    bool init(const Color4B& color, float width, float height);

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld,
              std::uint8_t displayedOpacity) override;
};

}  // namespace engine
