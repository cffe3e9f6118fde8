#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// Why a stream did not inflate.
enum class InflateFault {
    None,
    Corrupt,        // not a zlib or gzip stream, or damaged
    Truncated,      // ends before its end marker
    TooLarge,       // would decode to more than the bound
    BytesAfterEnd,  // more input follows the end marker
};

// Inflates one zlib or gzip stream (told apart by its header) that decodes to at most
// `maxBytes`, the one inflater of every reader of packed data (map tile data, embedded particle
// pictures). On a fault `out` is empty and `fault` says why. Pure and callable from any thread.
bool inflateBounded(const std::uint8_t* data, std::size_t size, std::size_t maxBytes,
                    std::vector<std::uint8_t>& out, InflateFault& fault);

}  // namespace engine
