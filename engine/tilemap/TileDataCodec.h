#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Decoders for the packed tile data of map files: base64 text and zlib or gzip streams.
// Stateless and callable from any thread; inputs are untrusted, so every size is bounded by
// the caller's expectation and a fault answers false without touching `out` beyond clearing it.
class TileDataCodec {
public:
    // Standard base64 (A-Z a-z 0-9 + /, '=' padding); white space between characters is skipped.
    // False for any other character, a bad padding or a length that cannot be base64.
    static bool decodeBase64(const char* text, std::size_t length, std::vector<std::uint8_t>& out);

    // Inflates a zlib or gzip stream (told apart by its header) that must decode to exactly
    // `expectedSize` bytes. False for a corrupt stream, a short one or one with more data.
    static bool inflate(const std::vector<std::uint8_t>& compressed, std::size_t expectedSize,
                        std::vector<std::uint8_t>& out, std::string& fault);
};

}  // namespace engine
