#pragma once

#include <gtest/gtest.h>

#include "engine/math/Geometry.h"
#include "engine/scene/Node.h"

namespace testsupport {

// Where a node shows on the screen, in design points.
inline engine::Rect screenBox(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    const engine::Vec2 low = node->convertToWorldSpace(engine::Vec2());
    const engine::Vec2 high = node->convertToWorldSpace(engine::Vec2(size.width, size.height));
    return engine::Rect(low, engine::Size(high.x - low.x, high.y - low.y));
}

// Text needs this much room from the edge of what it sits on.
constexpr float kTextPadding = 6;

// Whether the drawn text of `text` keeps `kTextPadding` from the left and right edges of `place`.
inline ::testing::AssertionResult fitsAcross(const engine::Node* text, const engine::Node* place) {
    if (text == nullptr || place == nullptr) {
        return ::testing::AssertionFailure() << "missing node";
    }
    const engine::Rect inner = screenBox(text);
    const engine::Rect outer = screenBox(place);
    if (inner.size.width <= 0) {
        return ::testing::AssertionFailure() << "no text drawn";
    }
    if (inner.getMinX() < outer.getMinX() + kTextPadding ||
        inner.getMaxX() > outer.getMaxX() - kTextPadding) {
        return ::testing::AssertionFailure()
               << "text from x " << inner.getMinX() << " to " << inner.getMaxX()
               << " on a place from " << outer.getMinX() << " to " << outer.getMaxX();
    }
    return ::testing::AssertionSuccess();
}

}  // namespace testsupport
