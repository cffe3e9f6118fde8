#pragma once

#include "tools/assetgen/OutputTree.h"
#include "tools/assetgen/TextRenderer.h"

namespace assetgen {

// "passmode_font/font_button.fnt" (text format: info, common, page, chars and one char line per
// printable ASCII character and per character of the overlay's Chinese button titles) with its
// page "font_button.png": white bold letters with a dark outline and shadow that read on any
// button colour. 18-point letters at content scale 2.
bool writeButtonFont(OutputTree& out, TextRenderer& text);

}  // namespace assetgen
