#pragma once

#include <new>

#include "engine/scenefile/LayerLoader.h"

// A new game layer of class T, initialised as a layer and autoreleased: null when it cannot be
// allocated, and destroyed again (null) when its initialisation fails. Main thread only, as is
// the loader below.
template <typename T>
T* createGameLayer() {
    T* layer = new (std::nothrow) T();
    if (layer == nullptr) {
        return nullptr;
    }
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// The loader through which the scene-file reader makes the root of a game screen or dialog of
// class T; it only creates the object (through `T::create()`), the reader does the rest. Each
// class names its own loader `XLoader` deriving from this one.
template <typename T>
class GameLayerLoader : public engine::LayerLoader {
protected:
    engine::Node* createNode(engine::Node*, engine::SceneReader&) override { return T::create(); }
};
