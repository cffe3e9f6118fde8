#pragma once

#include <string>

namespace engine {

// `text` for a URL query value: every byte except letters, digits and "-._~" becomes %XX.
// Stateless; callable from any thread.
std::string percentEncode(const std::string& text);

}  // namespace engine
