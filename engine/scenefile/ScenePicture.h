#pragma once

#include <string>

#include "engine/files/Value.h"
#include "engine/math/Geometry.h"

namespace engine {

class NodeProperties;
class SceneReader;
class SpriteFrame;

// A picture named by a scene file: a picture file name, or {"spriteFrame": name} for a frame of a
// loaded sheet, or {"file": name}. Answers the frame to show (autoreleased), or null when the key
// is absent, of the wrong form (a fault) or names a picture that cannot be loaded (reported as a
// problem; the load goes on without it). For loaders, during a load (main thread).
SpriteFrame* readScenePicture(NodeProperties& properties, const std::string& key,
                              SceneReader& reader);
// The same for a value found elsewhere (inside a per-state object); `what` names it in faults.
SpriteFrame* scenePictureOf(const Value& value, NodeProperties& properties, const std::string& what,
                            SceneReader& reader);

// Nine-slice insets {"left", "top", "right", "bottom"}, points measured in from each edge of a
// picture of `pictureSize`, as the centre rectangle they leave. False when absent or faulty (a
// fault recorded).
bool readSceneInsets(NodeProperties& properties, const std::string& key, const Size& pictureSize,
                     Rect& out);

}  // namespace engine
