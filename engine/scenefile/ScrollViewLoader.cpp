/*
 * Creates a scroll view from its required size, then applies the optional fields, and leaves the
 * fields common to nodes to the base loader at the end. The container is a node entry of its own,
 * built through the reader and handed to the view here.
 */
#include "engine/scenefile/ScrollViewLoader.h"

#include "engine/scenefile/NodeProperties.h"
#include "engine/scenefile/SceneReader.h"
#include "engine/widgets/ScrollView.h"

namespace engine {

Node* ScrollViewLoader::createNodeWithProperties(Node*, NodeProperties& properties, SceneReader&) {
    if (!properties.has("viewSize")) {
        properties.fail("missing required field 'viewSize'");
        return nullptr;
    }
    // An empty result yields no node, so applyProperties can count on a view made with a size.
    auto viewSize = properties.getSize("viewSize");
    return viewSize ? ScrollView::create(*viewSize) : nullptr;
}

void ScrollViewLoader::applyProperties(Node* node, NodeProperties& properties,
                                       SceneReader& reader) {
    // The cast relies on createNodeWithProperties making nothing but a ScrollView.
    auto* view = static_cast<ScrollView*>(node);
    if (auto direction = properties.getString("direction")) {
        if (*direction == "horizontal") {
            view->setDirection(ScrollView::Direction::Horizontal);
        } else if (*direction == "vertical") {
            view->setDirection(ScrollView::Direction::Vertical);
        } else if (*direction == "both") {
            view->setDirection(ScrollView::Direction::Both);
        } else {
            properties.failKey("direction", "expected \"horizontal\", \"vertical\" or \"both\"");
        }
    }
    if (auto bounceable = properties.getBool("bounceable")) {
        view->setBounceable(*bounceable);
    }
    if (auto clipping = properties.getBool("clipping")) {
        view->setClippingToBounds(*clipping);
    }
    if (auto touchEnabled = properties.getBool("touchEnabled")) {
        view->setTouchEnabled(*touchEnabled);
    }
    // The reader does not add the node it builds, so setContainer has to. On null the view keeps
    // the container it has.
    if (Node* container =
            reader.readChildNode(properties, "container", view, view->getViewSize())) {
        view->setContainer(container);
    }
    // Set after the container, so that the offset meets the file's container and not the one it
    // replaces.
    if (auto offset = properties.getPoint("contentOffset")) {
        view->setContentOffset(*offset);
    }
    NodeLoader::applyProperties(node, properties, reader);
}

}  // namespace engine
