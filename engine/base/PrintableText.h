#pragma once

#include <string>

namespace engine {

// `text` with control characters (line feeds, tabs, escapes) turned into '?', so words quoted
// from an untrusted file cannot break or forge a log line.
std::string printableText(std::string text);

}  // namespace engine
