// Tiled maps: bytes as map text; the layers are built and drawn on a running scene.
#include "FuzzSupport.h"
#include "engine/scene/Scene.h"
#include "engine/tilemap/TMXLayer.h"
#include "engine/tilemap/TMXMapInfo.h"
#include "engine/tilemap/TMXTiledMap.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::setUpOnce();
    engine::TMXMapInfo info;
    if (info.initWithXML(reinterpret_cast<const char*>(data), size, "maps/fuzz.tmx")) {
        for (const engine::TMXTilesetInfo& tileset : info.getTilesets()) {
            tileset.getRectForGID(tileset.firstGid);
        }
        // The map node reads the same text again from a file, with its tileset pictures.
        fuzzsupport::writeInput("fuzz.tmx", data, size);
        engine::Scene* scene = engine::Scene::create();
        engine::Director::getInstance().runWithScene(scene);
        if (engine::TMXTiledMap* map = engine::TMXTiledMap::create("fuzz.tmx")) {
            scene->addChild(map);
            for (engine::Node* child : map->getChildren()) {
                auto* layer = static_cast<engine::TMXLayer*>(child);
                engine::Vec2 last(layer->getLayerSize().width - 1,
                                  layer->getLayerSize().height - 1);
                layer->setTileGID(layer->getTileGIDAt(engine::Vec2()), last);
            }
            fuzzsupport::drawFrame();
        }
        engine::Director::getInstance().end();
    }
    fuzzsupport::drainPool();
    return 0;
}
