#pragma once

#include <cstddef>
#include <string>

#include "engine/files/Value.h"

namespace engine {

// XML property lists in and out of `Value`. Reading knows dict, array, string, integer, real,
// true, false, data (base64, read as a string of the decoded bytes) and date (kept as its text).
// Stateless and callable from any thread.
class PropertyList {
public:
    // The value inside the document's <plist> element; a null value and one error line naming
    // `name` when the text is not a well-formed property list.
    static Value parse(const char* data, std::size_t size, const std::string& name);

    // A complete document holding `root`. Null values have no property-list form and are left
    // out (with their key inside a dictionary).
    static std::string write(const Value& root);
};

}  // namespace engine
