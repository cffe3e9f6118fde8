#pragma once

#include <string>

namespace engine {

class NodeProperties;
class SceneReader;
class SpriteFrame;

// A picture named by a scene file: a picture file name, or {"spriteFrame": name} for a frame of a
// loaded sheet, or {"file": name}. Answers the frame to show (autoreleased), or null when the key
// is absent, of the wrong form (a fault) or names a picture that cannot be loaded (reported as a
// problem; the load goes on without it).
SpriteFrame* readScenePicture(NodeProperties& properties, const std::string& key,
                              SceneReader& reader);

}  // namespace engine
