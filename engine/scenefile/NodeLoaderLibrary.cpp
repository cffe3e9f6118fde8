/*
 * Keeps a map from class names to counted loaders, filled either with the engine's own set or by
 * the caller. Registration and look-up share that map, and the latest registration under a name
 * wins.
 */
#include "engine/scenefile/NodeLoaderLibrary.h"

#include "engine/scenefile/ControlButtonLoader.h"
#include "engine/scenefile/LabelAtlasLoader.h"
#include "engine/scenefile/LabelBMFontLoader.h"
#include "engine/scenefile/LabelTTFLoader.h"
#include "engine/scenefile/LayerColorLoader.h"
#include "engine/scenefile/LayerLoader.h"
#include "engine/scenefile/MenuItemImageLoader.h"
#include "engine/scenefile/MenuLoader.h"
#include "engine/scenefile/ParticleSystemLoader.h"
#include "engine/scenefile/Scale9SpriteLoader.h"
#include "engine/scenefile/ScrollViewLoader.h"
#include "engine/scenefile/SpriteLoader.h"

namespace engine {

namespace {

template <typename Loader>
void registerOwn(NodeLoaderLibrary& library, const std::string& name) {
    // The new loader starts with one reference held here and the library adds its own. Releasing
    // ours leaves the library as the owner, so the loader is freed when it is replaced, removed or
    // the library goes.
    auto* loader = new Loader();
    library.registerNodeLoader(name, loader);
    loader->release();
}

}  // namespace

NodeLoaderLibrary* NodeLoaderLibrary::create() {
    auto* library = new NodeLoaderLibrary();
    // The caller must retain the library to keep it beyond the current autorelease pool.
    library->autorelease();
    return library;
}

NodeLoaderLibrary* NodeLoaderLibrary::newDefaultNodeLoaderLibrary() {
    NodeLoaderLibrary* library = create();
    library->registerDefaultNodeLoaders();
    return library;
}

// Replaces loaders already registered under these names, so a custom "Sprite" loader, for example,
// must be registered after this call.
void NodeLoaderLibrary::registerDefaultNodeLoaders() {
    registerOwn<NodeLoader>(*this, "Node");
    registerOwn<LayerLoader>(*this, "Layer");
    registerOwn<LayerColorLoader>(*this, "LayerColor");
    registerOwn<SpriteLoader>(*this, "Sprite");
    registerOwn<Scale9SpriteLoader>(*this, "Scale9Sprite");
    registerOwn<LabelTTFLoader>(*this, "LabelTTF");
    registerOwn<LabelBMFontLoader>(*this, "LabelBMFont");
    registerOwn<LabelAtlasLoader>(*this, "LabelAtlas");
    registerOwn<MenuLoader>(*this, "Menu");
    registerOwn<MenuItemImageLoader>(*this, "MenuItemImage");
    registerOwn<ControlButtonLoader>(*this, "ControlButton");
    registerOwn<ParticleSystemLoader>(*this, "ParticleSystem");
    registerOwn<ScrollViewLoader>(*this, "ScrollView");
}

void NodeLoaderLibrary::registerNodeLoader(const std::string& className, NodeLoader* loader) {
    if (loader == nullptr) {
        // Erasing a name that isn't registered does nothing.
        loaders.erase(className);
        return;
    }
    // The temporary takes its reference before the old one is dropped, so registering the same
    // loader again doesn't destroy it.
    loaders[className] = RefPtr<NodeLoader>(loader);
}

NodeLoader* NodeLoaderLibrary::getNodeLoader(const std::string& className) const {
    auto found = loaders.find(className);
    // The pointer is borrowed from the map: replacing or removing the name may free the loader.
    // Using `find` also keeps a failed look-up from adding an empty entry.
    return found == loaders.end() ? nullptr : found->second.get();
}

}  // namespace engine
