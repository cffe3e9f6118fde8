#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

// A picture in memory: RGBA8 with straight alpha, rows from the top. A plain value. Decoding goes
// through the codec the platform back end installs (PNG through libdeflate and libpng on desktop);
// PNG writing is the engine's own, so the same pixels always give the same file. Any thread may
// make, decode and write images of its own (the start-up decodes pictures ahead on helper threads);
// `setCodec` runs once, on the engine's thread, before any thread decodes.
class Image {
public:
    struct Codec {
        std::function<bool(const std::uint8_t* data, std::size_t size, Image& out)> decode;
    };
    // Replaces the codec; the SDL back end installs one at start-up.
    static void setCodec(Codec codec);

    Image() = default;
    Image(int width, int height, std::vector<std::uint8_t> pixels);

    // Decodes a file's bytes (PNG on desktop); false with one error line when the bytes are not a
    // picture or no codec is installed. `name` only labels the error.
    bool initWithData(const std::uint8_t* data, std::size_t size, const std::string& name);
    // False with one error line when the file cannot be written.
    bool saveToPng(const std::string& path) const;

    int getWidth() const { return width; }
    int getHeight() const { return height; }
    bool isEmpty() const { return width <= 0 || height <= 0; }
    const std::vector<std::uint8_t>& getPixels() const { return pixels; }
    std::vector<std::uint8_t>& getPixels() { return pixels; }

private:
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

}  // namespace engine
