#pragma once

#include <optional>
#include <string>

#include "engine/labels/Label.h"

namespace engine {

class NodeProperties;

// The text alignments of scene files: "left", "center", "right" and "top", "center", "bottom".
// A wrong name records a fault on the key.
std::optional<TextHAlignment> readHorizontalAlignment(NodeProperties& properties,
                                                      const std::string& key);
std::optional<TextVAlignment> readVerticalAlignment(NodeProperties& properties,
                                                    const std::string& key);

}  // namespace engine
