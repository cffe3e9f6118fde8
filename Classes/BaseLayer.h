#pragma once

#include "SceneFileOwner.h"
#include "engine/scene/Layer.h"

// The base of every modal dialog. It registers, for itself and at its scene-graph priority, a
// swallowing touch listener that takes every touch, so while the dialog is on screen nothing
// drawn below it can be touched; its own buttons, drawn above it, still get their touches
// first. The listener goes with the layer. As a scene file's owner it answers the reader's
// callbacks with the defaults of SceneFileOwner; a dialog overrides the ones it uses. Main
// thread only.
class BaseLayer : public engine::Layer, public SceneFileOwner {
public:
    // Whether a dialog on screen is a child of `parent` (false without one).
    static bool isOpenOn(const engine::Node* parent);

protected:
    BaseLayer();
    ~BaseLayer() override = default;

    // Puts `dialog` (if any) on this dialog's parent at `zOrder` and leaves the parent, for
    // dialogs that only pass the player on. Safe from inside onEnter and from handlers: this
    // object stays alive to the end of the frame. Nothing happens without a parent.
    void handOverTo(engine::Node* dialog, int zOrder);
};
