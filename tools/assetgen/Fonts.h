#pragma once

namespace assetgen {

// The free fonts the pictures are lettered with and the game ships (Debian's fonts-dejavu-core
// and fonts-wqy-microhei).
constexpr const char* kSansFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* kCjkFontPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

}  // namespace assetgen
