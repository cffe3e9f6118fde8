#pragma once

#include "engine/scenefile/NodeLoader.h"

namespace engine {

// Loader of the class "ParticleSystem": the emitter of the particle property list "file"
// (required; a file that cannot be read fails the load), "autoRemove" once it has finished.
// Its position is the file's when the entry gives none.
class ParticleSystemLoader : public NodeLoader {
protected:
    Node* createNodeWithProperties(Node* parent, NodeProperties& properties,
                                   SceneReader& reader) override;
    void applyProperties(Node* node, NodeProperties& properties, SceneReader& reader) override;
};

}  // namespace engine
