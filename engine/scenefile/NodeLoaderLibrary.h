#pragma once

#include <map>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/scenefile/NodeLoader.h"

namespace engine {

// The node classes a SceneReader can make, each registered under the class name that scene files
// use. The library keeps a counted reference to each loader. A fresh library is made for every
// load (the game registers only the one class of the file it loads), so nothing is shared
// between loads. Main thread.
class NodeLoaderLibrary : public Ref {
public:
    NodeLoaderLibrary() = default;
    // An empty library, autoreleased.
    static NodeLoaderLibrary* create();
    // A library with the engine's own classes registered, autoreleased.
    static NodeLoaderLibrary* newDefaultNodeLoaderLibrary();

    // "Node", "Layer", "LayerColor", "Sprite", "Scale9Sprite", "LabelTTF", "LabelBMFont",
    // "LabelAtlas", "Menu", "MenuItemImage", "ControlButton", "ParticleSystem", "ScrollView".
    void registerDefaultNodeLoaders();
    // Replaces a loader already registered under that name; a null loader removes the name.
    void registerNodeLoader(const std::string& className, NodeLoader* loader);
    // Null when no class of that name is registered.
    NodeLoader* getNodeLoader(const std::string& className) const;

private:
    std::map<std::string, RefPtr<NodeLoader>> loaders;
};

}  // namespace engine
