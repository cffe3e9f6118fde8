/*
 * Holds one grid of tile numbers and draws it as textured quads. Creation checks the grid's size
 * and copies the map data in; the accessors then turn a cell into an index through indexOf, which
 * logs and refuses cells outside the layer. Each stored number carries the tile's GID and its
 * mirror flags together, separated by kTMXFlippedMask. Drawing finds the tileset for each GID,
 * works out texture coordinates and position, and collects the vertices per tileset.
 */
#include "engine/tilemap/TMXLayer.h"

#include <cmath>
#include <utility>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/QuadVertices.h"

namespace engine {

TMXLayer* TMXLayer::create(const TMXLayerInfo& info, const std::vector<Tileset>& tilesets,
                           const Size& tileSize) {
    auto* layer = new TMXLayer();
    if (!layer->initWithInfo(info, tilesets, tileSize)) {
        delete layer;
        return nullptr;
    }
    // The autorelease pool now owns the layer, so a caller that wants to keep it must retain it or
    // add it to a parent.
    layer->autorelease();
    return layer;
}

bool TMXLayer::initWithInfo(const TMXLayerInfo& info, const std::vector<Tileset>& sets,
                            const Size& cellSize) {
    // The grid is stored row by row, so a 3 x 2 layer needs exactly 6 numbers. Widening before the
    // multiplication keeps a large width times height from overflowing int. Later indexing and the
    // division by `columns` in draw rely on this check.
    if (info.width <= 0 || info.height <= 0 ||
        info.gids.size() != static_cast<std::size_t>(info.width) * info.height) {
        logError("TMXLayer '%s': %zu tiles for a %d x %d layer", info.name.c_str(),
                 info.gids.size(), info.width, info.height);
        return false;
    }
    if (!Node::init()) {
        return false;
    }
    layerName = info.name;
    columns = info.width;
    rows = info.height;
    layerSize = Size(static_cast<float>(columns), static_cast<float>(rows));
    tileSize = cellSize;
    gids = info.gids;
    tilesets = sets;
    properties = info.properties;
    setContentSize(Size(layerSize.width * tileSize.width, layerSize.height * tileSize.height));
    setVisible(info.visible);
    setOpacity(info.opacity);
    return true;
}

Value TMXLayer::getProperty(const std::string& name) const {
    auto found = properties.find(name);
    return found == properties.end() ? Value() : found->second;
}

long TMXLayer::indexOf(const Vec2& cell, const char* what) const {
    float x = std::floor(cell.x);
    float y = std::floor(cell.y);
    // Flooring first makes -0.5 count as -1 and be refused, where a plain cast would give cell 0.
    // The negated form also refuses NaN, for which every comparison is false.
    if (!(x >= 0 && y >= 0 && x < static_cast<float>(columns) && y < static_cast<float>(rows))) {
        logError("TMXLayer '%s': %s at cell (%g, %g) outside the %d x %d layer", layerName.c_str(),
                 what, static_cast<double>(cell.x), static_cast<double>(cell.y), columns, rows);
        return -1;
    }
    // In a layer 5 cells wide, cell (2.7, 1) becomes 1 * 5 + 2 = 7.
    return static_cast<long>(y) * columns + static_cast<long>(x);
}

std::uint32_t TMXLayer::getTileGIDAt(const Vec2& cell, std::uint32_t* flags) const {
    long index = indexOf(cell, "getTileGIDAt");
    // A cell outside the layer reads as 0, so both the GID and the flags come back as 0.
    std::uint32_t stored = index < 0 ? 0 : gids[static_cast<std::size_t>(index)];
    if (flags != nullptr) {
        *flags = stored & ~kTMXFlippedMask;
    }
    return stored & kTMXFlippedMask;
}

void TMXLayer::setTileGID(std::uint32_t gid, const Vec2& cell, std::uint32_t flags) {
    long index = indexOf(cell, "setTileGID");
    if (index < 0) {
        return;
    }
    // An empty cell is stored as plain 0 with its flags dropped, which is what removeTileAt tests
    // for. Flag bits already inside `gid` are kept and joined with those in `flags`.
    std::uint32_t stored = (gid & kTMXFlippedMask) == 0 ? 0 : gid | (flags & ~kTMXFlippedMask);
    std::uint32_t& slot = gids[static_cast<std::size_t>(index)];
    // Writing the value already there does not mark the scene as changed.
    if (slot != stored) {
        slot = stored;
        markSceneChanged();
    }
}

void TMXLayer::removeTileAt(const Vec2& cell) {
    long index = indexOf(cell, "removeTileAt");
    if (index >= 0 && gids[static_cast<std::size_t>(index)] != 0) {
        gids[static_cast<std::size_t>(index)] = 0;
        markSceneChanged();
    }
}

Vec2 TMXLayer::getPositionAt(const Vec2& cell) const {
    // Row 0 is the top row while y grows upwards: with 4 rows of height 32, row 0 lies at y = 96
    // and row 3 at 0. The cell is not checked against the layer's bounds.
    return {std::floor(cell.x) * tileSize.width,
            (static_cast<float>(rows) - 1 - std::floor(cell.y)) * tileSize.height};
}

long TMXLayer::tilesetFor(std::uint32_t gid) const {
    // Tilesets are sorted by their first GID; the last one starting at or below `gid` owns it.
    long owner = -1;
    // With first GIDs 1 and 65, GID 70 ends at index 1, while GID 0 stops the loop at once and
    // gives -1. The early stop depends on the sorted order.
    for (std::size_t i = 0; i < tilesets.size() && tilesets[i].info.firstGid <= gid; ++i) {
        owner = static_cast<long>(i);
    }
    return owner >= 0 && tilesets[static_cast<std::size_t>(owner)].info.containsGID(gid) ? owner
                                                                                         : -1;
}

void TMXLayer::draw(Renderer& renderer, const AffineTransform& nodeToWorld,
                    std::uint8_t displayedOpacity) {
    if (displayedOpacity == 0) {
        return;
    }
    const Color3B& tint = getColor();
    Color4B color{tint.r, tint.g, tint.b, displayedOpacity};
    float scale = Director::getInstance().getContentScaleFactor();
    // One batch per tileset picture, so a layer costs one draw call per tileset it uses.
    std::vector<std::vector<Vertex>> batches(tilesets.size());
    for (std::size_t i = 0; i < gids.size(); ++i) {
        std::uint32_t stored = gids[i];
        // The flag bits must be masked off first, or a mirrored tile's number would be far beyond
        // its tileset's range.
        long owner = tilesetFor(stored & kTMXFlippedMask);
        if (owner < 0 || !tilesets[static_cast<std::size_t>(owner)].texture) {
            continue;
        }
        const Tileset& tileset = tilesets[static_cast<std::size_t>(owner)];
        Rect source = tileset.info.getRectForGID(stored & kTMXFlippedMask);
        if (source.size.width <= 0) {
            continue;
        }
        float texWide = static_cast<float>(tileset.texture->getPixelsWide());
        float texHigh = static_cast<float>(tileset.texture->getPixelsHigh());
        // Pixels become fractions of the picture: a tile from 32 to 64 in a picture 128 wide spans
        // 0.25 to 0.5.
        float left = source.getMinX() / texWide, right = source.getMaxX() / texWide;
        float top = source.getMinY() / texHigh, bottom = source.getMaxY() / texHigh;
        // Corners as (u, v) in the tile, v down; mirrored as the flags say, with the diagonal
        // (a swap of the axes) applied to the coordinates last.
        auto corner = [&](float u, float v) {
            // Horizontal with diagonal gives a clockwise quarter turn: the drawn top right (1, 0)
            // becomes (0, 0), the picture's top left, and the drawn top left (0, 0) becomes (1,
            // 0), then (0, 1), its bottom left.
            if (stored & kTMXTileVerticalFlag) {
                v = 1 - v;
            }
            if (stored & kTMXTileHorizontalFlag) {
                u = 1 - u;
            }
            if (stored & kTMXTileDiagonalFlag) {
                std::swap(u, v);
            }
            return Vec2(left + (right - left) * u, top + (bottom - top) * v);
        };
        QuadTexCoords uv;
        uv.bottomLeft = corner(0, 1);
        uv.bottomRight = corner(1, 1);
        uv.topLeft = corner(0, 0);
        uv.topRight = corner(1, 0);
        // The reverse of indexOf: index 7 in a layer 5 cells wide is column 2, row 1.
        Vec2 cell(static_cast<float>(i % static_cast<std::size_t>(columns)),
                  static_cast<float>(i / static_cast<std::size_t>(columns)));
        // The quad takes the tile's own size, not the cell's. Its source is in pixels, so at a
        // content scale of 2 a 64-pixel tile is drawn 32 wide.
        Rect quad(getPositionAt(cell), source.size / scale);
        auto six = makeQuadVertices(quad, nodeToWorld, color, uv);
        std::vector<Vertex>& batch = batches[static_cast<std::size_t>(owner)];
        batch.insert(batch.end(), six.begin(), six.end());
    }
    // Batches go out in tileset order, not cell order, so where large tiles overlap, the one from
    // the later tileset is submitted last.
    for (std::size_t i = 0; i < batches.size(); ++i) {
        if (!batches[i].empty()) {
            renderer.drawTriangles(tilesets[i].texture.get(), batches[i].data(), batches[i].size(),
                                   BlendMode::Normal);
        }
    }
}

}  // namespace engine
