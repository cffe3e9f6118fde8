/*
 * Wraps the normal node visit in a clip rectangle, with each push matched by a pop.
 */
#include "BoardClip.h"

#include "engine/render/Renderer.h"

void BoardClip::visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform,
                      std::uint8_t parentOpacity) {
    if (!isVisible()) {
        return;
    }
    const engine::AffineTransform world = parentTransform.concat(getNodeToParentTransform());
    renderer.pushClipRect(world.applyToRect(engine::Rect(engine::Vec2(), getContentSize())));
    // Takes the parent's transform, not `world`: the base visit applies this node's own transform
    // itself.
    engine::Node::visit(renderer, parentTransform, parentOpacity);
    renderer.popClipRect();
}
