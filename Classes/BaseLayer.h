#pragma once

#include "engine/scene/Layer.h"

// The base of every modal dialog. It registers, for itself and at its scene-graph priority, a
// swallowing touch listener that takes every touch, so while the dialog is on screen nothing
// drawn below it can be touched; its own buttons, drawn above it, still get their touches
// first. The listener goes with the layer. Main thread only.
class BaseLayer : public engine::Layer {
protected:
    BaseLayer();
    ~BaseLayer() override = default;
};
