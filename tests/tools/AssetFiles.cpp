/*
 * Loads files, pictures and property lists for checks on generated assets. The dict helpers rest
 * on the property-list layout, where each key element is followed by its value as the next
 * sibling, and they accept a null dict, so plistRoot's answer and nested lookups can be passed
 * straight on.
 */
#include "AssetFiles.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include "support/SdlImageDecode.h"

namespace assetfiles {

std::string resourcePath(const std::string& relative) {
    return std::string(JELLYRUN_RESOURCE_DIR) + "/" + relative;
}

bool readBytes(const std::string& path, std::vector<std::uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    // Replaces what `out` held; an empty file that opens still counts as read.
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool loadPicture(const std::string& path, Picture& out) {
    std::vector<std::uint8_t> bytes;
    return readBytes(path, bytes) && decodeWithSdlImage(bytes, out.width, out.height, out.rgba);
}

// The returned element belongs to `document`, which must outlive it.
const tinyxml2::XMLElement* plistRoot(tinyxml2::XMLDocument& document, const std::string& path) {
    if (document.LoadFile(path.c_str()) != tinyxml2::XML_SUCCESS) {
        return nullptr;
    }
    const tinyxml2::XMLElement* plist = document.FirstChildElement("plist");
    return plist ? plist->FirstChildElement("dict") : nullptr;
}

const tinyxml2::XMLElement* dictValue(const tinyxml2::XMLElement* dict, const std::string& name) {
    if (!dict) {
        return nullptr;
    }
    // Only direct children are visited, so keys of nested dicts do not match. With duplicate keys
    // the first one wins.
    for (const tinyxml2::XMLElement* key = dict->FirstChildElement("key"); key;
         key = key->NextSiblingElement("key")) {
        if (key->GetText() && name == key->GetText()) {
            return key->NextSiblingElement();
        }
    }
    return nullptr;
}

std::vector<std::string> dictKeys(const tinyxml2::XMLElement* dict) {
    std::vector<std::string> keys;
    for (const tinyxml2::XMLElement* key = dict ? dict->FirstChildElement("key") : nullptr; key;
         key = key->NextSiblingElement("key")) {
        keys.push_back(key->GetText() ? key->GetText() : "");
    }
    return keys;
}

// The last brace is read with %c because sscanf does not count literal characters:
// "{{3,4},{50,60}}" gives 5 conversions, while the same text without its final brace gives 4 and
// fails. `out` may be partly written even then.
bool parseRect(const char* text, Rect& out) {
    char end = 0;
    return text &&
           std::sscanf(text, "{{%d,%d},{%d,%d}%c", &out.x, &out.y, &out.width, &out.height, &end) ==
               5 &&
           end == '}';
}

bool parseSize(const char* text, int& width, int& height) {
    char end = 0;
    return text && std::sscanf(text, "{%d,%d%c", &width, &height, &end) == 3 && end == '}';
}

}  // namespace assetfiles
