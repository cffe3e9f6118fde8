#pragma once

#include <cstdint>

#include "engine/scene/Node.h"

// Draws its children only inside its own rectangle: a board's pieces stay within the board, so
// new ones slide in over its top edge instead of appearing above it. A clip rectangle, not a
// stencil, so it costs the frame next to nothing. Main thread only.
class BoardClip : public engine::Node {
public:
    void visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform,
               std::uint8_t parentOpacity) override;
};
