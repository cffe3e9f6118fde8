/*
 * Makes a particle system from the entry's "file" while the node is created, then applies
 * "autoRemove" to that same node before the properties common to nodes.
 */
#include "engine/scenefile/ParticleSystemLoader.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/scenefile/NodeProperties.h"

namespace engine {

Node* ParticleSystemLoader::createNodeWithProperties(Node*, NodeProperties& properties,
                                                     SceneReader&) {
    auto file = properties.requireString("file");
    if (!file) {
        return nullptr;
    }
    ParticleSystem* system = ParticleSystem::create(*file);
    if (system == nullptr) {
        // Null is still returned below; the fault recorded here is what gives the log its reason.
        properties.failKey("file", "particle file '" + *file + "' cannot be read");
    }
    return system;
}

void ParticleSystemLoader::applyProperties(Node* node, NodeProperties& properties,
                                           SceneReader& reader) {
    if (auto autoRemove = properties.getBool("autoRemove")) {
        // The cast relies on createNodeWithProperties having made the node.
        static_cast<ParticleSystem*>(node)->setAutoRemoveOnFinish(*autoRemove);
    }
    NodeLoader::applyProperties(node, properties, reader);
}

}  // namespace engine
