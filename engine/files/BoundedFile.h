#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// How large a file of each kind the program reads may be: a file beyond its kind's limit is
// refused rather than read into memory without end.
namespace filelimit {
constexpr std::size_t kText = 16u << 20;       // scene files, property lists, texts, maps, tables
constexpr std::size_t kPicture = 64u << 20;    // compressed pictures
constexpr std::size_t kFont = 64u << 20;       // TrueType fonts and collections
constexpr std::size_t kSound = 64u << 20;      // music and effects
constexpr std::size_t kRecording = 64u << 20;  // recorded input of a run
constexpr std::size_t kList = 1u << 20;        // small lists the program keeps for itself
}  // namespace filelimit

// Reads the whole of `path` when it is a regular file of at most `limit` bytes. Anything else
// (a folder, a pipe, a device, a file too large or growing past the limit) is refused without
// blocking: false with `error` saying why. Safe on any thread.
bool readBoundedFile(const std::string& path, std::size_t limit, std::vector<std::uint8_t>& out,
                     std::string& error);
bool readBoundedFile(const std::string& path, std::size_t limit, std::string& out,
                     std::string& error);

// The same checks without reading, for files a library opens by name (fonts, sounds).
bool checkBoundedFile(const std::string& path, std::size_t limit, std::string& error);

}  // namespace engine
