#pragma once

#include <cstdint>
#include <string>

#include "engine/files/Value.h"
#include "engine/scene/Node.h"
#include "engine/tilemap/TMXMapInfo.h"

namespace engine {

class TMXLayer;

// A Tiled map on screen: one TMXLayer child per tile layer of the file, in file order (the first
// layer lowest, z-order 0, 1, …), each holding its cells and drawing its tiles. The tile size in
// the file is in pixels of the tileset pictures; in points it is divided by the director's
// content scale factor, so a 70-pixel tile is 35 points at content scale 2. The content size is
// map size × tile size in points; the anchor is (0, 0). See TMXLayer for the cell convention
// (rows from the top). Main thread only.
class TMXTiledMap : public Node {
public:
    // Autoreleased; null (one error line naming the file) when the file is missing or malformed.
    static TMXTiledMap* create(const std::string& filename);
    bool initWithTMXFile(const std::string& filename);

    // Null when the map has no layer of that name (no error line: optional layers are asked
    // for).
    TMXLayer* getLayer(const std::string& name) const;
    // In tiles.
    const Size& getMapSize() const { return info.getMapSize(); }
    // In points.
    const Size& getTileSize() const { return tileSize; }
    const ValueMap& getProperties() const { return info.getProperties(); }
    // A null value when the map has no such property.
    Value getProperty(const std::string& name) const;
    // The properties of the tile with that GID (flip flags ignored); empty when it has none.
    const ValueMap& getPropertiesForGID(std::uint32_t gid) const;

private:
    TMXMapInfo info;
    Size tileSize;
};

}  // namespace engine
