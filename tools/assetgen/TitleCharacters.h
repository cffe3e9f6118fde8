#pragma once

#include <vector>

#include "tools/assetgen/OutputTree.h"

namespace assetgen {

// The characters beyond ASCII of the Chinese texts ("share/local/Localized_zh" of the overlay)
// of every key that a scene file of the overlay ("ccb/**.json") gives a button as its title, in
// code-point order: what the button font must hold for Chinese titles to show. Empty without an
// overlay; a file that cannot be read is logged and skipped.
std::vector<char32_t> chineseTitleCharacters(const OutputTree& out);

}  // namespace assetgen
