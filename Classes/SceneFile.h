#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Scene.h"
#include "engine/scenefile/NodeLoaderLibrary.h"
#include "engine/scenefile/SceneReader.h"

// Loads the scene file of one game class. Each load makes a fresh default node-loader library
// in which only that class is registered, under the name the file uses for its root, so no two
// loads share anything. Main thread only.
class SceneFile {
public:
    // The file's root (autoreleased, not yet added anywhere), or null when the file fails to
    // load (the reader logs why). `owner` is the reader's owner, null for none.
    template <typename Loader>
    static engine::Node* load(const char* fileName, const char* className,
                              engine::Ref* owner = nullptr) {
        engine::NodeLoaderLibrary* library =
            engine::NodeLoaderLibrary::newDefaultNodeLoaderLibrary();
        engine::RefPtr<Loader> loader(new Loader());
        loader->release();
        library->registerNodeLoader(className, loader.get());
        engine::RefPtr<engine::SceneReader> reader(engine::SceneReader::create(library));
        return reader->readNodeGraphFromFile(fileName, owner);
    }

    // The root as the class it must be: null when the file fails or its root is another class.
    template <typename T, typename Loader>
    static T* loadLayer(const char* fileName, const char* className) {
        return dynamic_cast<T*>(load<Loader>(fileName, className));
    }

    // A new scene that owns the load and holds the file's root when there is one.
    template <typename Loader>
    static engine::Scene* loadScene(const char* fileName, const char* className) {
        engine::Scene* scene = engine::Scene::create();
        if (engine::Node* root = load<Loader>(fileName, className, scene)) {
            scene->addChild(root);
        }
        return scene;
    }
};
