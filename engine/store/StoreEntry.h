#pragma once

#include <string>

namespace engine {

// One typed value of the key-value store. Integers and booleans live in `number`, strings in
// `text`. A plain value.
struct StoreEntry {
    enum class Kind { Integer, Boolean, String };

    Kind kind = Kind::Integer;
    long long number = 0;
    std::string text;

    bool operator==(const StoreEntry& other) const {
        return kind == other.kind && number == other.number && text == other.text;
    }
    bool operator!=(const StoreEntry& other) const { return !(*this == other); }
};

}  // namespace engine
