/*
 * Draws a node's content rectangle as one untextured quad. The create and init overloads all end
 * in the three-argument init, which splits the colour into the node's own colour and opacity.
 */
#include "engine/scene/LayerColor.h"

#include "engine/director/Director.h"
#include "engine/render/Renderer.h"
#include "engine/scene/QuadVertices.h"

namespace engine {

LayerColor* LayerColor::create() {
    return createAutoreleased<LayerColor>();
}

LayerColor* LayerColor::create(const Color4B& color) {
    return createAutoreleased<LayerColor>(color);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    return createAutoreleased<LayerColor>(color, width, height);
}

bool LayerColor::init() {
    return init(Color4B{0, 0, 0, 0});
}

bool LayerColor::init(const Color4B& color) {
    Size window = Director::getInstance().getWinSize();
    return init(color, window.width, window.height);
}

bool LayerColor::init(const Color4B& color, float width, float height) {
    if (!Layer::init()) {
        return false;
    }
    setColor(Color3B{color.r, color.g, color.b});
    setOpacity(color.a);
    // Replaces the window size that Layer::init has just set, so it has to come after that call.
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& nodeToWorld,
                      std::uint8_t displayedOpacity) {
    const Size& size = getContentSize();
    // Nothing would show, so no triangles are sent.
    if (displayedOpacity == 0 || size.width <= 0 || size.height <= 0) {
        return;
    }
    const Color3B& color = getColor();
    // The alpha is the opacity passed down by visit, already combined with the parents', not the
    // node's own.
    auto vertices = makeQuadVertices(Rect(Vec2(), size), nodeToWorld,
                                     Color4B{color.r, color.g, color.b, displayedOpacity});
    renderer.drawTriangles(nullptr, vertices.data(), vertices.size(), BlendMode::Normal);
}

}  // namespace engine
