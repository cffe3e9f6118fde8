#pragma once

#include "engine/scenefile/NodeLoader.h"

namespace engine {

// Loader of the class "ControlButton". Per-state keys take either one value (the normal state's)
// or an object of "normal", "highlighted", "disabled", "selected": "title" (texts), "titleColor",
// "titleBMFont" (.fnt files), "background" (pictures, see ScenePicture, cut by "insets" as a
// nine-slice). Also "font" and "fontSize" (the title's system font), "preferredSize",
// "margins" [horizontal, vertical], "zoomOnTouchDown", "enabled", "selected", an optional
// "sheet" to load first, and "selector": the handler of a press released inside the button,
// resolved through the target's SelectorResolver.
class ControlButtonLoader : public NodeLoader {
protected:
    Node* createNode(Node* parent, SceneReader& reader) override;
    void applyProperties(Node* node, NodeProperties& properties, SceneReader& reader) override;
};

}  // namespace engine
