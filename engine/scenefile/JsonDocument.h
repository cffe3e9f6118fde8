#pragma once

#include <cstddef>
#include <string>

#include "engine/files/Value.h"

namespace engine {

// Turns JSON text into a Value tree: objects become maps, arrays vectors, whole numbers integers,
// other numbers reals, null a null value. Keys must be unique within an object (a repeated key in
// a hand-edited file is almost always a mistake). Stateless and callable from any thread.
class JsonDocument {
public:
    // False with `fault` saying where and what ("line 3, column 7: ...") when the text is not
    // one JSON value.
    static bool parse(const char* data, std::size_t size, Value& out, std::string& fault);
};

}  // namespace engine
