#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/files/Value.h"
#include "engine/math/Geometry.h"
#include "engine/tilemap/TMXLayerInfo.h"
#include "engine/tilemap/TMXTilesetInfo.h"

namespace engine {

// Reads a Tiled map file (TMX, XML): an orthogonal map of finite tile layers whose data is CSV,
// base64 (plain, zlib or gzip) or one <tile> element per cell; tilesets embedded or in .tsx
// files named relative to the map; map, layer and tile properties. Object groups, image layers
// and group layers are skipped. The input is untrusted: sizes are capped and every count must
// match, and a fault answers false with one error line naming the file and what is wrong.
// A plain value, usable from any thread apart from the file lookups (main thread).
class TMXMapInfo {
public:
    // A layer may hold at most this many cells, and all layers of a map together four times it.
    static constexpr std::size_t kMaxTiles = 1000000;
    static constexpr std::size_t kMaxTotalTiles = 4 * kMaxTiles;
    // Tiles larger than this (pixels) are taken for a corrupt file.
    static constexpr int kMaxTileSide = 4096;

    // Reads a map file found through FileUtils.
    bool initWithFile(const std::string& filename);
    // Reads map text; `filename` names the map in errors and is the folder base for tilesets and
    // pictures.
    bool initWithXML(const char* data, std::size_t size, const std::string& filename);
    // The same two without the error line: what is wrong is answered in `fault`, for callers
    // that report it in their own words.
    bool readFile(const std::string& filename, std::string& fault);
    bool readXML(const char* data, std::size_t size, const std::string& filename,
                 std::string& fault);

    const std::string& getFilename() const { return filename; }
    // In tiles.
    const Size& getMapSize() const { return mapSize; }
    // In pixels of the tileset pictures.
    const Size& getTileSize() const { return tileSize; }
    const std::vector<TMXLayerInfo>& getLayers() const { return layers; }
    const std::vector<TMXTilesetInfo>& getTilesets() const { return tilesets; }
    std::vector<TMXTilesetInfo>& getTilesets() { return tilesets; }
    const ValueMap& getProperties() const { return properties; }
    // The properties of the tile with that GID (flip flags ignored); an empty map when it has
    // none.
    const ValueMap& getPropertiesForGID(std::uint32_t gid) const;
    const std::map<std::uint32_t, ValueMap>& getTileProperties() const { return tileProperties; }

private:
    friend class TMXMapReader;
    void clear();

    std::string filename;
    Size mapSize;
    Size tileSize;
    std::vector<TMXLayerInfo> layers;
    std::vector<TMXTilesetInfo> tilesets;
    ValueMap properties;
    std::map<std::uint32_t, ValueMap> tileProperties;
};

}  // namespace engine
