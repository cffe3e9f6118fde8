#pragma once

namespace assetgen {

// Pictures are authored for content scale 2: one design point is two pixels.
constexpr int kContentScale = 2;

constexpr int points(int designPoints) {
    return designPoints * kContentScale;
}

}  // namespace assetgen
