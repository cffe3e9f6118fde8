/*
 * Makes a node and then applies the common keys to it, in a fixed order that subclasses extend.
 * `loadNode` drives both steps through virtual methods, so a subclass can replace creation, with
 * or without access to the properties, and keep the rest. An absent or wrong key leaves the node's
 * value as creation set it.
 */
#include "engine/scenefile/NodeLoader.h"

#include <cstdint>

#include "engine/scene/Node.h"
#include "engine/scenefile/NodeProperties.h"

namespace engine {

Node* NodeLoader::loadNode(Node* parent, NodeProperties& properties, SceneReader& reader) {
    Node* node = createNodeWithProperties(parent, properties, reader);
    if (node == nullptr) {
        // Only the first fault is kept, so this general message shows only when the creating
        // method recorded nothing more exact.
        properties.fail("the class's loader made no node");
        return nullptr;
    }
    applyProperties(node, properties, reader);
    return node;
}

Node* NodeLoader::createNode(Node*, SceneReader&) {
    return Node::create();
}

Node* NodeLoader::createNodeWithProperties(Node* parent, NodeProperties&, SceneReader& reader) {
    // Drops the properties, so a loader that overrides only `createNode` never has to deal with
    // them.
    return createNode(parent, reader);
}

void NodeLoader::applyProperties(Node* node, NodeProperties& properties, SceneReader&) {
    if (auto name = properties.getString("name")) {
        node->setName(*name);
    }
    // The whole int range is allowed; the limits only reject numbers that an int can't hold.
    if (auto tag = properties.getInt("tag", INT32_MIN, INT32_MAX)) {
        node->setTag(*tag);
    }
    if (auto z = properties.getInt("z", -1000000, 1000000)) {
        node->setLocalZOrder(*z);
    }
    // The own size first: a position may be relative, but only ever to the parent.
    if (auto size = properties.getSize("size")) {
        node->setContentSize(*size);
    }
    if (auto anchor = properties.getPoint("anchor")) {
        node->setAnchorPoint(*anchor);
    }
    if (auto ignore = properties.getBool("ignoreAnchor")) {
        node->setIgnoreAnchorPointForPosition(*ignore);
    }
    if (auto position = properties.getPosition("position")) {
        node->setPosition(*position);
    }
    if (auto scale = properties.getScale("scale")) {
        node->setScale(scale->x, scale->y);
    }
    if (auto rotation = properties.getFloat("rotation")) {
        node->setRotation(*rotation);
    }
    if (auto visible = properties.getBool("visible")) {
        node->setVisible(*visible);
    }
    if (auto opacity = properties.getInt("opacity", 0, 255)) {
        // The range check above makes this narrowing exact: 256 is a fault rather than wrapping to
        // 0.
        node->setOpacity(static_cast<std::uint8_t>(*opacity));
    }
    if (auto color = properties.getColor("color")) {
        node->setColor(*color);
    }
    if (auto cascade = properties.getBool("cascadeOpacity")) {
        node->setCascadeOpacityEnabled(*cascade);
    }
}

}  // namespace engine
