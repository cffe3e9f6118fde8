#pragma once

namespace engine {

// How the design resolution is fitted into the frame.
enum class ResolutionPolicy {
    // The whole design area, uniformly scaled, with bars at the sides or top and bottom.
    ShowAll,
    // The design width fills the frame width; the window height follows the frame's shape.
    FixedWidth,
};

}  // namespace engine
