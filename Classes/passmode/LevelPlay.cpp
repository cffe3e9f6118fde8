/*
 * Finds the level interface behind a scene node by runtime type; a null node gives null.
 */
#include "passmode/LevelPlay.h"

#include "engine/scene/Node.h"

namespace passmode {

LevelPlay* LevelPlay::of(engine::Node* node) {
    return dynamic_cast<LevelPlay*>(node);
}

}  // namespace passmode
