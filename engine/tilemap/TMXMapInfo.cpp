/*
 * Turns TMX map text into a filled TMXMapInfo, or into an emptied one and a fault text. File and
 * text input meet in readXML, which clears the object, runs one TMXMapReader over the document and
 * clears again on failure, so no half-read map stays behind. The reader walks the root's children
 * in file order, writes straight into the map's private fields and stops at the first false, with
 * the reason waiting in its fault string. The map's filename must be set before the walk, since
 * tileset files and pictures are named relative to its folder.
 */
#include "engine/tilemap/TMXMapInfo.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/PrintableText.h"
#include "engine/files/Base64.h"
#include "engine/files/FileUtils.h"
#include "engine/files/Inflate.h"

namespace engine {

namespace {

using tinyxml2::XMLElement;

// Keeps the trailing slash, so the result can go straight before a relative name: "maps/a.tmx"
// gives "maps/", and a name without a slash gives an empty folder.
std::string folderOf(const std::string& file) {
    std::size_t slash = file.rfind('/');
    return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

// Joins a name relative to `folder` and folds "." and ".." so the result is a plain name for
// FileUtils; a ".." above the start is kept, the file then simply is not found.
std::string joinPath(const std::string& folder, const std::string& relative) {
    // A relative name that starts with a slash ignores the folder. Otherwise "maps/" and
    // "../art/./t.png" split into maps, "..", art, "." and t.png; the ".." takes back maps, the
    // "." is dropped, and "art/t.png" comes out.
    std::string whole = (!relative.empty() && relative[0] == '/') ? relative : folder + relative;
    bool absolute = !whole.empty() && whole[0] == '/';
    std::vector<std::string> parts;
    std::size_t start = 0;
    // The test lets start equal the size, which covers the empty piece after a trailing slash; the
    // last round sets start to size + 1 and so ends the loop.
    while (start <= whole.size()) {
        std::size_t end = whole.find('/', start);
        if (end == std::string::npos) {
            end = whole.size();
        }
        std::string part = whole.substr(start, end - start);
        if (part == "..") {
            // Only a real folder name can be taken back; without the second test "../../a" would
            // fold to "a". An absolute path has nothing above its root, so there the extra ".." is
            // dropped.
            if (!parts.empty() && parts.back() != "..") {
                parts.pop_back();
            } else if (!absolute) {
                parts.push_back(part);
            }
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string joined = absolute ? "/" : "";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        joined += (i ? "/" : "") + parts[i];
    }
    return joined;
}

// Accepts a decimal number that runs to the end of the text and lies in low..high, both included;
// `out` is left alone on failure. "12px" fails because strtoll stops at the p, and text without
// digits fails because `end` then stays at its start, which is not the terminator.
bool parseInteger(const char* text, long long low, long long high, long long& out) {
    if (text == nullptr || *text == '\0') {
        return false;
    }
    // strtoll reports overflow through errno but never resets it, so a value left by an earlier
    // call would make a good number fail.
    errno = 0;
    char* end = nullptr;
    long long value = std::strtoll(text, &end, 10);
    if (errno != 0 || *end != '\0' || value < low || value > high) {
        return false;
    }
    out = value;
    return true;
}

// Works like parseInteger, for floating-point numbers. strtod also reads "inf" and "nan", which
// the isfinite test turns away.
bool parseReal(const char* text, double& out) {
    if (text == nullptr || *text == '\0') {
        return false;
    }
    errno = 0;
    char* end = nullptr;
    double value = std::strtod(text, &end);
    if (errno != 0 || *end != '\0' || !std::isfinite(value)) {
        return false;
    }
    out = value;
    return true;
}

}  // namespace

// Walks one document and fills the map; the first fault found is the one reported.
class TMXMapReader {
public:
    // Fills the given map in place and keeps only a reference, so the map must outlive the reader.
    TMXMapReader(TMXMapInfo& info) : info(info) {}

    bool read(const char* data, std::size_t size);
    const std::string& getFault() const { return fault; }

private:
    // Answers false so that a check can report and leave in one statement; a later call does not
    // replace the text already kept.
    bool fail(const std::string& what) {
        if (fault.empty()) {
            fault = what;
        }
        return false;
    }
    bool readInt(const XMLElement* element, const char* name, long long low, long long high,
                 long long fallback, long long& out);
    bool readProperties(const XMLElement* owner, const std::string& where, ValueMap& out);
    bool readTileset(const XMLElement* element);
    bool readTilesetBody(const XMLElement* element, const std::string& folder,
                         TMXTilesetInfo& tileset);
    bool readLayer(const XMLElement* element);
    bool readLayerData(const XMLElement* data, TMXLayerInfo& layer);
    bool readCsv(const char* text, TMXLayerInfo& layer);
    bool readPacked(const char* text, const char* compression, TMXLayerInfo& layer);
    bool readTileElements(const XMLElement* data, TMXLayerInfo& layer);

    TMXMapInfo& info;
    std::string fault;
    // Cells of the layers accepted so far, summed over the whole document for the kMaxTotalTiles
    // check.
    std::size_t totalTiles = 0;
};

// A missing attribute gives `fallback` without a range check, so a caller can pass a value outside
// low..high to tell "missing" from "written": the map's width has the range from 1 and the
// fallback 0. A written but bad value is a fault and does not fall back.
bool TMXMapReader::readInt(const XMLElement* element, const char* name, long long low,
                           long long high, long long fallback, long long& out) {
    const char* text = element->Attribute(name);
    if (text == nullptr) {
        out = fallback;
        return true;
    }
    if (!parseInteger(text, low, high, out)) {
        return fail(std::string("<") + element->Name() + "> attribute " + name + "=\"" + text +
                    "\" is not a whole number from " + std::to_string(low) + " to " +
                    std::to_string(high));
    }
    return true;
}

// Adds the properties of `owner` to `out`; without a <properties> element `out` stays as it was.
// `where` only opens the fault text. Of two properties with the same name the later one wins,
// because out[name] is assigned again.
bool TMXMapReader::readProperties(const XMLElement* owner, const std::string& where,
                                  ValueMap& out) {
    const XMLElement* list = owner->FirstChildElement("properties");
    if (list == nullptr) {
        return true;
    }
    for (const XMLElement* property = list->FirstChildElement("property"); property != nullptr;
         property = property->NextSiblingElement("property")) {
        const char* name = property->Attribute("name");
        if (name == nullptr) {
            return fail(where + ": a property without a name");
        }
        const char* text = property->Attribute("value");
        if (text == nullptr) {
            // Multi-line strings are stored as the element's text.
            text = property->GetText() != nullptr ? property->GetText() : "";
        }
        const char* type = property->Attribute("type");
        std::string kind = type != nullptr ? type : "string";
        Value value;
        // An object reference is a number and is stored like an int. The 32-bit limits hold
        // although the value is parsed as long long: 2147483648 is a fault.
        if (kind == "int" || kind == "object") {
            long long number = 0;
            if (!parseInteger(text, INT32_MIN, INT32_MAX, number)) {
                return fail(where + ": property '" + name + "' is not an integer: '" + text + "'");
            }
            value = Value(number);
        } else if (kind == "float") {
            double number = 0;
            if (!parseReal(text, number)) {
                return fail(where + ": property '" + name + "' is not a number: '" + text + "'");
            }
            value = Value(number);
        } else if (kind == "bool") {
            // Exactly these two words count; "1" or "True" is a fault rather than a silent false.
            if (std::strcmp(text, "true") != 0 && std::strcmp(text, "false") != 0) {
                return fail(where + ": property '" + name + "' is not true or false: '" + text +
                            "'");
            }
            value = Value(std::strcmp(text, "true") == 0);
        } else if (kind == "string" || kind == "file" || kind == "color") {
            value = Value(std::string(text));
        } else {
            return fail(where + ": property '" + name + "' has the unknown type '" + kind + "'");
        }
        out[name] = std::move(value);
    }
    return true;
}

// `document` owns the text that the XMLElement pointers refer to, so whatever goes into the map is
// copied before this method returns.
bool TMXMapReader::read(const char* data, std::size_t size) {
    tinyxml2::XMLDocument document;
    if (document.Parse(data, size) != tinyxml2::XML_SUCCESS) {
        return fail(std::string("not well-formed XML (") + document.ErrorStr() + ")");
    }
    const XMLElement* map = document.RootElement();
    if (map == nullptr || std::strcmp(map->Name(), "map") != 0) {
        return fail("the root element is not <map>");
    }
    // A map without an orientation passes as orthogonal.
    const char* orientation = map->Attribute("orientation");
    if (orientation != nullptr && std::strcmp(orientation, "orthogonal") != 0) {
        return fail(std::string("orientation '") + orientation + "' is not supported");
    }
    long long infinite = 0;
    if (!readInt(map, "infinite", 0, 1, 0, infinite)) {
        return false;
    }
    if (infinite != 0) {
        return fail("infinite maps are not supported");
    }
    long long width = 0, height = 0, tileWidth = 0, tileHeight = 0;
    if (!readInt(map, "width", 1, TMXMapInfo::kMaxTiles, 0, width) ||
        !readInt(map, "height", 1, TMXMapInfo::kMaxTiles, 0, height) ||
        !readInt(map, "tilewidth", 1, TMXMapInfo::kMaxTileSide, 0, tileWidth) ||
        !readInt(map, "tileheight", 1, TMXMapInfo::kMaxTileSide, 0, tileHeight)) {
        return false;
    }
    // readInt refuses a written 0, so a 0 here means that the attribute is missing.
    if (width == 0 || height == 0 || tileWidth == 0 || tileHeight == 0) {
        return fail("<map> needs width, height, tilewidth and tileheight");
    }
    // Each side alone may reach kMaxTiles, so the area needs its own check: 2000 x 600 is 1200000
    // cells and is refused. The product is at most 10^12, which long long holds.
    if (static_cast<std::size_t>(width * height) > TMXMapInfo::kMaxTiles) {
        return fail("the map is " + std::to_string(width) + " x " + std::to_string(height) +
                    " tiles, more than " + std::to_string(TMXMapInfo::kMaxTiles));
    }
    // Set before the children are read, because a <layer> without width or height takes its size
    // from here.
    info.mapSize = Size(static_cast<float>(width), static_cast<float>(height));
    info.tileSize = Size(static_cast<float>(tileWidth), static_cast<float>(tileHeight));
    if (!readProperties(map, "<map>", info.properties)) {
        return false;
    }
    // Tilesets and layers may come in any order, as reading one does not look at the other.
    // Elements with other names are passed over without a fault.
    for (const XMLElement* child = map->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        if (std::strcmp(child->Name(), "tileset") == 0 && !readTileset(child)) {
            return false;
        }
        if (std::strcmp(child->Name(), "layer") == 0 && !readLayer(child)) {
            return false;
        }
    }
    // Leaves the tilesets in rising firstGid whatever their order in the file; tilesets with an
    // equal firstGid keep their file order.
    std::stable_sort(
        info.tilesets.begin(), info.tilesets.end(),
        [](const TMXTilesetInfo& a, const TMXTilesetInfo& b) { return a.firstGid < b.firstGid; });
    return true;
}

// firstgid is taken from the map's own element in both cases. The rest comes from the same element
// or, when it has a source, from the root of that file.
bool TMXMapReader::readTileset(const XMLElement* element) {
    TMXTilesetInfo tileset;
    long long firstGid = 0;
    if (!readInt(element, "firstgid", 1, kTMXFlippedMask, 0, firstGid)) {
        return false;
    }
    if (firstGid == 0) {
        return fail("<tileset> without firstgid");
    }
    tileset.firstGid = static_cast<std::uint32_t>(firstGid);
    const char* source = element->Attribute("source");
    if (source == nullptr) {
        return readTilesetBody(element, folderOf(info.filename), tileset);
    }
    // A map "maps/a.tmx" with the source "../sets/b.tsx" opens "sets/b.tsx".
    std::string tsxName = joinPath(folderOf(info.filename), source);
    FileUtils& files = FileUtils::getInstance();
    if (files.fullPathForFilename(tsxName).empty()) {
        return fail("tileset file '" + tsxName + "' not found");
    }
    std::string text = files.getStringFromFile(tsxName);
    tinyxml2::XMLDocument document;
    if (document.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
        return fail("tileset file '" + tsxName + "' is not well-formed XML (" +
                    document.ErrorStr() + ")");
    }
    const XMLElement* root = document.RootElement();
    if (root == nullptr || std::strcmp(root->Name(), "tileset") != 0) {
        return fail("tileset file '" + tsxName + "' has no <tileset> root");
    }
    // The body is read from this root and a second reference is not followed, so one is refused
    // instead of ignored.
    if (root->Attribute("source") != nullptr) {
        return fail("tileset file '" + tsxName + "' refers to another tileset file");
    }
    // Pictures are named relative to the file that lists them, hence the folder of the .tsx file
    // and not the map's.
    return readTilesetBody(root, folderOf(tsxName), tileset);
}

// Reads what embedded and external tilesets share. `tileset` must already hold firstGid, because
// the GID checks and the keys of the tile properties count from it. It is moved into the map at
// the end, so the caller must not use it afterwards.
bool TMXMapReader::readTilesetBody(const XMLElement* element, const std::string& folder,
                                   TMXTilesetInfo& tileset) {
    const char* name = element->Attribute("name");
    tileset.name = name != nullptr ? name : "";
    std::string where = "tileset '" + tileset.name + "'";
    long long tileWidth = 0, tileHeight = 0, spacing = 0, margin = 0, tileCount = 0;
    if (!readInt(element, "tilewidth", 1, TMXMapInfo::kMaxTileSide, 0, tileWidth) ||
        !readInt(element, "tileheight", 1, TMXMapInfo::kMaxTileSide, 0, tileHeight) ||
        !readInt(element, "spacing", 0, TMXMapInfo::kMaxTileSide, 0, spacing) ||
        !readInt(element, "margin", 0, TMXMapInfo::kMaxTileSide, 0, margin) ||
        !readInt(element, "tilecount", 0, kTMXFlippedMask, 0, tileCount)) {
        return false;
    }
    if (tileWidth == 0 || tileHeight == 0) {
        return fail(where + " needs tilewidth and tileheight");
    }
    // The last GID is firstGid + tileCount − 1 and must stay below the flag bits, so the sum may
    // be 0x10000000 at most. A firstGid of 1 with 0x0fffffff tiles just fits.
    if (static_cast<std::uint64_t>(tileset.firstGid) + static_cast<std::uint64_t>(tileCount) >
        kTMXFlippedMask + 1ull) {
        return fail(where + ": its GIDs run past the largest GID");
    }
    tileset.tileSize = Size(static_cast<float>(tileWidth), static_cast<float>(tileHeight));
    tileset.spacing = static_cast<int>(spacing);
    tileset.margin = static_cast<int>(margin);
    tileset.tileCount = static_cast<std::uint32_t>(tileCount);
    // A tileset without an <image> is accepted and keeps an empty imageFile.
    if (const XMLElement* image = element->FirstChildElement("image")) {
        const char* source = image->Attribute("source");
        if (source == nullptr || *source == '\0') {
            return fail(where + ": <image> without source");
        }
        long long imageWidth = 0, imageHeight = 0;
        // The picture's size is optional; a 0 in imageSize means that the file does not state it.
        if (!readInt(image, "width", 0, 65536, 0, imageWidth) ||
            !readInt(image, "height", 0, 65536, 0, imageHeight)) {
            return false;
        }
        tileset.imageFile = joinPath(folder, source);
        tileset.imageSize = Size(static_cast<float>(imageWidth), static_cast<float>(imageHeight));
    }
    for (const XMLElement* tile = element->FirstChildElement("tile"); tile != nullptr;
         tile = tile->NextSiblingElement("tile")) {
        long long id = -1;
        // The upper bound keeps firstGid + id within kTMXFlippedMask, so the sum below cannot run
        // into the flag bits. The fallback is −1 because 0 is a valid id.
        if (!readInt(tile, "id", 0, kTMXFlippedMask - tileset.firstGid, -1, id)) {
            return false;
        }
        if (id < 0) {
            return fail(where + ": <tile> without id");
        }
        // With a tileCount of 0 there is no count to hold the id against, so the check is left
        // out.
        if (tileset.tileCount != 0 && id >= static_cast<long long>(tileset.tileCount)) {
            return fail(where + ": tile id " + std::to_string(id) + " is not below tilecount " +
                        std::to_string(tileset.tileCount));
        }
        // Tile properties are keyed by GID, not by the id inside the tileset: firstGid 101 and id
        // 4 give 105. Tiles without properties get no entry.
        std::uint32_t gid = tileset.firstGid + static_cast<std::uint32_t>(id);
        ValueMap tileProperties;
        if (!readProperties(tile, where + " tile " + std::to_string(id), tileProperties)) {
            return false;
        }
        if (!tileProperties.empty()) {
            info.tileProperties[gid] = std::move(tileProperties);
        }
    }
    info.tilesets.push_back(std::move(tileset));
    return true;
}

// The layer joins the map only after its data has been read in full. Its size and the running
// total are checked before that, so no cell storage is reserved for a layer that is too large.
bool TMXMapReader::readLayer(const XMLElement* element) {
    TMXLayerInfo layer;
    const char* name = element->Attribute("name");
    layer.name = name != nullptr ? name : "";
    long long width = 0, height = 0, visible = 1;
    // mapSize holds floats, but whole numbers up to kMaxTiles are exact in a float, so the
    // fallback is the map's true size.
    if (!readInt(element, "width", 1, TMXMapInfo::kMaxTiles,
                 static_cast<long long>(info.mapSize.width), width) ||
        !readInt(element, "height", 1, TMXMapInfo::kMaxTiles,
                 static_cast<long long>(info.mapSize.height), height) ||
        !readInt(element, "visible", 0, 1, 1, visible)) {
        return false;
    }
    std::string where = "layer '" + layer.name + "'";
    std::size_t cells = static_cast<std::size_t>(width * height);
    if (cells > TMXMapInfo::kMaxTiles) {
        return fail(where + " is " + std::to_string(width) + " x " + std::to_string(height) +
                    " tiles, more than " + std::to_string(TMXMapInfo::kMaxTiles));
    }
    // Limits the layers together: four of 1000 x 1000 fill the total and a fifth is refused.
    if (totalTiles + cells > TMXMapInfo::kMaxTotalTiles) {
        return fail(where + ": the layers hold more than " +
                    std::to_string(TMXMapInfo::kMaxTotalTiles) + " tiles together");
    }
    totalTiles += cells;
    layer.width = static_cast<int>(width);
    layer.height = static_cast<int>(height);
    layer.visible = visible != 0;
    if (const char* opacity = element->Attribute("opacity")) {
        double value = 0;
        if (!parseReal(opacity, value) || value < 0 || value > 1) {
            return fail(where + ": opacity '" + opacity + "' is not a number from 0 to 1");
        }
        // Rounds to the nearest step, so 0.5 gives 127.5 and then 128. Without the attribute the
        // layer keeps 255.
        layer.opacity = static_cast<std::uint8_t>(std::lround(value * 255));
    }
    if (!readProperties(element, where, layer.properties)) {
        return false;
    }
    const XMLElement* data = element->FirstChildElement("data");
    if (data == nullptr) {
        return fail(where + " has no <data>");
    }
    if (!readLayerData(data, layer)) {
        // The data readers do not know which layer they work for, so its name is put in front of
        // their fault here.
        fault = where + ": " + fault;
        return false;
    }
    info.layers.push_back(std::move(layer));
    return true;
}

// Picks a reader by the encoding. Each of them must leave exactly width x height GIDs in
// layer.gids or fail.
bool TMXMapReader::readLayerData(const XMLElement* data, TMXLayerInfo& layer) {
    if (data->FirstChildElement("chunk") != nullptr) {
        return fail("chunked data belongs to infinite maps, which are not supported");
    }
    const char* encoding = data->Attribute("encoding");
    const char* compression = data->Attribute("compression");
    // GetText answers null for an element without text, while the readers need a terminated
    // string.
    const char* text = data->GetText() != nullptr ? data->GetText() : "";
    if (encoding == nullptr) {
        if (compression != nullptr) {
            return fail("compression without an encoding");
        }
        return readTileElements(data, layer);
    }
    if (std::strcmp(encoding, "csv") == 0) {
        if (compression != nullptr) {
            return fail("CSV data cannot be compressed");
        }
        return readCsv(text, layer);
    }
    if (std::strcmp(encoding, "base64") == 0) {
        return readPacked(text, compression, layer);
    }
    return fail(std::string("unknown data encoding '") + encoding + "'");
}

// Reads numbers parted by single commas, with blanks and line breaks allowed around them. A comma
// must be followed by a number, so "1,2," fails: after the last comma the loop meets the end of
// the text where it needs a digit.
bool TMXMapReader::readCsv(const char* text, TMXLayerInfo& layer) {
    std::size_t expected = static_cast<std::size_t>(layer.width) * layer.height;
    layer.gids.reserve(expected);
    const char* p = text;
    auto skipSpace = [&p] {
        while (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t') {
            ++p;
        }
    };
    skipSpace();
    if (*p == '\0') {
        return fail("CSV data is empty, expected " + std::to_string(expected) + " tiles");
    }
    while (true) {
        skipSpace();
        if (*p < '0' || *p > '9') {
            // Quotes eight characters at most, which keeps the fault short however much text
            // follows.
            return fail("CSV data holds '" + std::string(p, std::min<std::size_t>(8, strlen(p))) +
                        "' where a GID should be");
        }
        std::uint64_t value = 0;
        while (*p >= '0' && *p <= '9') {
            value = value * 10 + static_cast<std::uint64_t>(*p - '0');
            // Tested after each digit, so value is at most 0xffffffff before the next
            // multiplication and cannot overflow 64 bits, however many digits come. The limit is
            // the full 32 bits because stored GIDs include their flags.
            if (value > 0xffffffffull) {
                return fail("CSV data holds a GID above 32 bits");
            }
            ++p;
        }
        // Refused before the push, so gids does not grow past the size reserved for it.
        if (layer.gids.size() == expected) {
            return fail("CSV data holds more than " + std::to_string(expected) + " tiles");
        }
        layer.gids.push_back(static_cast<std::uint32_t>(value));
        skipSpace();
        if (*p == '\0') {
            break;
        }
        if (*p != ',') {
            return fail("CSV data holds '" + std::string(1, *p) + "' between two GIDs");
        }
        ++p;
    }
    if (layer.gids.size() != expected) {
        return fail("CSV data holds " + std::to_string(layer.gids.size()) + " tiles, expected " +
                    std::to_string(expected));
    }
    return true;
}

namespace {

// A fault without a text of its own is reported as corrupt data.
const char* inflateFaultText(InflateFault fault) {
    switch (fault) {
        case InflateFault::Truncated:
            return "truncated compressed data";
        case InflateFault::TooLarge:
            return "compressed data holds more than the layer's tiles";
        case InflateFault::BytesAfterEnd:
            return "bytes after the end of the compressed data";
        default:
            return "corrupt compressed data";
    }
}

}  // namespace

// Undoes the base64, then the compression if one is named, then reads four bytes per cell. The
// byte count must match exactly: a 10 x 10 layer needs 400.
bool TMXMapReader::readPacked(const char* text, const char* compression, TMXLayerInfo& layer) {
    std::size_t expectedBytes = static_cast<std::size_t>(layer.width) * layer.height * 4;
    std::vector<std::uint8_t> bytes;
    if (!decodeBase64(text, std::strlen(text), bytes)) {
        return fail("the data is not valid base64");
    }
    if (compression != nullptr) {
        if (std::strcmp(compression, "zlib") != 0 && std::strcmp(compression, "gzip") != 0) {
            return fail(std::string("compression '") + compression + "' is not supported");
        }
        std::vector<std::uint8_t> inflated;
        InflateFault why = InflateFault::None;
        // expectedBytes goes along as the limit for the output, since a short input can unpack to
        // a very large one.
        if (!inflateBounded(bytes.data(), bytes.size(), expectedBytes, inflated, why)) {
            return fail(inflateFaultText(why));
        }
        bytes.swap(inflated);
    }
    if (bytes.size() != expectedBytes) {
        return fail("the data holds " + std::to_string(bytes.size()) + " bytes, expected " +
                    std::to_string(expectedBytes) + " (width x height x 4)");
    }
    layer.gids.resize(expectedBytes / 4);
    // Put together lowest byte first, so the result does not depend on the machine's byte order:
    // 05 00 00 80 gives 0x80000005, GID 5 with the horizontal flag. The casts come before the
    // shifts because a plain byte would widen to a signed int, too small for 0x80 << 24.
    for (std::size_t i = 0; i < layer.gids.size(); ++i) {
        const std::uint8_t* b = &bytes[i * 4];
        layer.gids[i] = static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
                        static_cast<std::uint32_t>(b[2]) << 16 |
                        static_cast<std::uint32_t>(b[3]) << 24;
    }
    return true;
}

// Takes one <tile> per cell in file order. A tile without a gid counts as GID 0, an empty cell, so
// it still has to be listed to keep the later cells in place.
bool TMXMapReader::readTileElements(const XMLElement* data, TMXLayerInfo& layer) {
    std::size_t expected = static_cast<std::size_t>(layer.width) * layer.height;
    layer.gids.reserve(expected);
    for (const XMLElement* tile = data->FirstChildElement("tile"); tile != nullptr;
         tile = tile->NextSiblingElement("tile")) {
        long long gid = 0;
        if (!readInt(tile, "gid", 0, 0xffffffffll, 0, gid)) {
            return false;
        }
        if (layer.gids.size() == expected) {
            return fail("the data holds more than " + std::to_string(expected) + " tiles");
        }
        layer.gids.push_back(static_cast<std::uint32_t>(gid));
    }
    if (layer.gids.size() != expected) {
        return fail("the data holds " + std::to_string(layer.gids.size()) + " tiles, expected " +
                    std::to_string(expected));
    }
    return true;
}

// Adds the log line to readFile. The fault can quote text from the map, so it goes through
// printableText first.
bool TMXMapInfo::initWithFile(const std::string& name) {
    std::string fault;
    if (!readFile(name, fault)) {
        logError("TMX '%s': %s", name.c_str(), printableText(fault).c_str());
        return false;
    }
    return true;
}

// Clears before the lookup, so a missing file too leaves an object that holds nothing but its
// filename.
bool TMXMapInfo::readFile(const std::string& name, std::string& fault) {
    clear();
    filename = name;
    FileUtils& files = FileUtils::getInstance();
    if (files.fullPathForFilename(name).empty()) {
        fault = "file not found";
        return false;
    }
    std::string text = files.getStringFromFile(name);
    return readXML(text.data(), text.size(), name, fault);
}

bool TMXMapInfo::initWithXML(const char* data, std::size_t size, const std::string& name) {
    std::string fault;
    if (!readXML(data, size, name, fault)) {
        logError("TMX '%s': %s", name.c_str(), printableText(fault).c_str());
        return false;
    }
    return true;
}

// `fault` is written only on failure. The filename is set again after the second clear, so a
// failed object still tells which map it was meant for.
bool TMXMapInfo::readXML(const char* data, std::size_t size, const std::string& name,
                         std::string& fault) {
    clear();
    filename = name;
    TMXMapReader reader(*this);
    if (!reader.read(data, size)) {
        fault = reader.getFault();
        clear();
        filename = name;
        return false;
    }
    return true;
}

// Answers a reference, so a miss needs an object that outlives the call: the static empty map. The
// mask makes 0x80000005 look up GID 5. A reference to a found entry ends when the next read clears
// tileProperties.
const ValueMap& TMXMapInfo::getPropertiesForGID(std::uint32_t gid) const {
    static const ValueMap none;
    auto found = tileProperties.find(gid & kTMXFlippedMask);
    return found == tileProperties.end() ? none : found->second;
}

// Has to reset every field, or a second map read into the same object would mix with the first; a
// new field needs its line here.
void TMXMapInfo::clear() {
    filename.clear();
    mapSize = Size();
    tileSize = Size();
    layers.clear();
    tilesets.clear();
    properties.clear();
    tileProperties.clear();
}

}  // namespace engine
