#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/files/Value.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"
#include "engine/tilemap/TMXLayerInfo.h"
#include "engine/tilemap/TMXTilesetInfo.h"

namespace engine {

// One tile layer of a TMXTiledMap, made by the map and owned by it as a child. Cells are
// addressed as Vec2(column, row) with the column counted from the left and the row from the
// TOP, as the map file stores them: cell (0, 0) is drawn at the upper left corner of the layer.
// Callers that count rows from the bottom use row = height − 1 − y. Every tile is drawn as one
// quad of its tileset's picture, its lower left corner on the lower left corner of its cell.
// GIDs given and answered here carry no flip flags unless a flags argument asks for them.
// Main thread only.
class TMXLayer : public Node {
public:
    // A tileset and its picture; the picture is null when it could not be loaded.
    struct Tileset {
        TMXTilesetInfo info;
        RefPtr<Texture2D> texture;
    };

    // `tileSize` is the map's cell size in points. Autoreleased; null for a layer whose tile
    // count does not match its size.
    static TMXLayer* create(const TMXLayerInfo& info, const std::vector<Tileset>& tilesets,
                            const Size& tileSize);
    bool initWithInfo(const TMXLayerInfo& info, const std::vector<Tileset>& tilesets,
                      const Size& tileSize);

    const std::string& getLayerName() const { return layerName; }
    // In tiles.
    const Size& getLayerSize() const { return layerSize; }
    // In points.
    const Size& getMapTileSize() const { return tileSize; }
    const ValueMap& getProperties() const { return properties; }
    // A null value when the layer has no such property.
    Value getProperty(const std::string& name) const;

    // 0 for an empty cell; 0 and one error line for a cell outside the layer. `flags`, when
    // given, receives the cell's flip flags (kTMXTile…Flag bits).
    std::uint32_t getTileGIDAt(const Vec2& cell, std::uint32_t* flags = nullptr) const;
    // Puts a tile in a cell; the flip flags of `gid` (or `flags`) are kept for drawing.
    // GID 0 empties the cell. A cell outside the layer: one error line, nothing changes.
    void setTileGID(std::uint32_t gid, const Vec2& cell, std::uint32_t flags = 0);
    void removeTileAt(const Vec2& cell);
    // The lower left corner of a cell in the layer's space.
    Vec2 getPositionAt(const Vec2& cell) const;

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld,
              std::uint8_t displayedOpacity) override;

private:
    // Index into `gids` of a cell inside the layer, or -1 (with an error line naming `what`).
    long indexOf(const Vec2& cell, const char* what) const;
    // Index of the tileset that owns `gid`, or -1.
    long tilesetFor(std::uint32_t gid) const;

    std::string layerName;
    Size layerSize;
    int columns = 0;
    int rows = 0;
    Size tileSize;
    std::vector<std::uint32_t> gids;
    std::vector<Tileset> tilesets;
    ValueMap properties;
};

}  // namespace engine
