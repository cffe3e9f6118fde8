#pragma once

#include <string>

namespace engine {

// Which bundled font file draws a text. System font names the game uses ("Helvetica", "Arial",
// or none) and any other name that is not a font file map to "fonts/DejaVuSans.ttf"; a text with
// CJK characters always takes "fonts/wqy-microhei.ttc", which the Latin fonts cannot stand in
// for. Answers the full path, or "" (one error line) when the file is not among the assets.
// Main thread only (it asks FileUtils).
std::string fontPathForText(const std::string& fontNameOrFile, const std::string& text);

}  // namespace engine
