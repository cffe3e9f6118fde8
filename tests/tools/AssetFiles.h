#pragma once

#include <tinyxml2.h>

#include <cstdint>
#include <string>
#include <vector>

// Readers the generator tests use to look at the produced files through independent code: the
// pictures through SDL_image, the property lists through tinyxml2.
namespace assetfiles {

std::string resourcePath(const std::string& relative);
bool readBytes(const std::string& path, std::vector<std::uint8_t>& out);

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // straight alpha, rows from the top

    const std::uint8_t* at(int x, int y) const {
        return &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    }
};
bool loadPicture(const std::string& path, Picture& out);

// The root <dict> of a property-list file, or null.
const tinyxml2::XMLElement* plistRoot(tinyxml2::XMLDocument& document, const std::string& path);
// The value element that follows <key>name</key> in a dict, or null.
const tinyxml2::XMLElement* dictValue(const tinyxml2::XMLElement* dict, const std::string& name);
// The keys of a dict, in file order.
std::vector<std::string> dictKeys(const tinyxml2::XMLElement* dict);

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
};
// Reads "{{x,y},{w,h}}"; false when the text is not in that form.
bool parseRect(const char* text, Rect& out);
// Reads "{w,h}".
bool parseSize(const char* text, int& width, int& height);

}  // namespace assetfiles
