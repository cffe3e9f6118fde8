/*
 * Builds a node from a map file: TMXMapInfo reads the file, tilesets get their pictures from the
 * TextureCache, and each tile layer becomes a TMXLayer child. The parsed info stays in the node
 * and answers property lookups later, while layers are looked up among the children.
 */
#include "engine/tilemap/TMXTiledMap.h"

#include <vector>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/tilemap/TMXLayer.h"

namespace engine {

TMXTiledMap* TMXTiledMap::create(const std::string& filename) {
    auto* map = new TMXTiledMap();
    if (!map->initWithTMXFile(filename)) {
        // Not yet autoreleased at this point, so a failed map is deleted directly.
        delete map;
        return nullptr;
    }
    map->autorelease();
    return map;
}

bool TMXTiledMap::initWithTMXFile(const std::string& filename) {
    if (!Node::init() || !info.initWithFile(filename)) {
        return false;
    }
    float scale = Director::getInstance().getContentScaleFactor();
    // Pixels become points: 32 pixels at scale 2 are 16 points, and 10 columns then make the
    // content 160 wide.
    tileSize = info.getTileSize() / scale;
    setContentSize(
        Size(getMapSize().width * tileSize.width, getMapSize().height * tileSize.height));

    std::vector<TMXLayer::Tileset> tilesets;
    for (const TMXTilesetInfo& tilesetInfo : info.getTilesets()) {
        TMXLayer::Tileset tileset{tilesetInfo, nullptr};
        if (!tilesetInfo.imageFile.empty()) {
            // A missing picture leaves the layer's cells readable; only its drawing is lost.
            tileset.texture = TextureCache::getInstance().addImage(tilesetInfo.imageFile);
            // Fills in a size the file left out; only this copy changes, not `info`.
            if (tileset.texture && tileset.info.imageSize.width <= 0) {
                tileset.info.imageSize = tileset.texture->getContentSizeInPixels();
            }
        }
        tilesets.push_back(std::move(tileset));
    }
    int z = 0;
    for (const TMXLayerInfo& layerInfo : info.getLayers()) {
        TMXLayer* layer = TMXLayer::create(layerInfo, tilesets, tileSize);
        if (layer == nullptr) {
            return false;
        }
        // The rising z follows the order of the layers in the file.
        addChild(layer, z++, layerInfo.name);
    }
    return true;
}

TMXLayer* TMXTiledMap::getLayer(const std::string& name) const {
    // Searches direct children only and skips other kinds of node; of two layers with the same
    // name the first one found is answered.
    for (Node* child : getChildren()) {
        auto* layer = dynamic_cast<TMXLayer*>(child);
        if (layer != nullptr && layer->getLayerName() == name) {
            return layer;
        }
    }
    return nullptr;
}

Value TMXTiledMap::getProperty(const std::string& name) const {
    auto found = getProperties().find(name);
    return found == getProperties().end() ? Value() : found->second;
}

const ValueMap& TMXTiledMap::getPropertiesForGID(std::uint32_t gid) const {
    return info.getPropertiesForGID(gid);
}

}  // namespace engine
