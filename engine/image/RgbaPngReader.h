#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// Reads the one kind of PNG file the game's pictures are (8-bit RGBA, not interlaced, as
// PngWriter and most tools write them) several times faster than a general decoder: the image
// data is inflated at once (libdeflate) straight into the picture's memory and unfiltered there.
// Answers false, leaving the outputs unspecified, for any other kind of file and for one it
// cannot read (a bad checksum, too little or too much data, an unknown filter): the caller then
// reads it the general way, which also says what is wrong. Any thread.
bool readRgbaPng(const std::uint8_t* data, std::size_t size, int& width, int& height,
                 std::vector<std::uint8_t>& pixels);

}  // namespace engine
