#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Encodes RGBA8 pixels (straight alpha, rows from the top, 4 bytes a pixel, no row padding) as a
// PNG file. Pure functions over caller-owned memory: nothing is kept, any thread may call them.
// The same pixels always give the same bytes, so generated assets and screenshots can be compared.
class PngWriter {
public:
    // The whole PNG file; empty (with one error line) for a size below 1 or too large to encode.
    static std::vector<std::uint8_t> encode(const std::uint8_t* rgba, int width, int height);
    // Writes `encode`'s bytes to `path`; false with one error line when encoding or writing fails.
    static bool writeFile(const std::string& path, const std::uint8_t* rgba, int width, int height);
};

}  // namespace engine
