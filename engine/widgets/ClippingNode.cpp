/*
 * Draws a node's content through a mask made by a second node, the stencil. As the stencil is not
 * a child, the enter, exit and cleanup calls are passed on to it by hand, and visit draws it
 * between beginStencilMask and endStencilMask before the content.
 */
#include "engine/widgets/ClippingNode.h"

#include "engine/render/Renderer.h"

namespace engine {

ClippingNode* ClippingNode::create() {
    return createAutoreleased<ClippingNode>();
}

ClippingNode* ClippingNode::create(Node* stencil) {
    return createAutoreleased<ClippingNode>(stencil);
}

bool ClippingNode::init(Node* node) {
    if (!Node::init()) {
        return false;
    }
    setStencil(node);
    return true;
}

void ClippingNode::setStencil(Node* node) {
    if (node == stencil.get()) {
        return;
    }
    // The old stencil must leave the scene before the assignment below, which may drop the last
    // reference to it.
    if (stencil && isRunning()) {
        stencil->onExit();
    }
    stencil = node;
    if (stencil && isRunning()) {
        // This node's own enter calls are already past, so a stencil set while it runs has to
        // catch up on them here.
        stencil->onEnter();
        stencil->onEnterTransitionDidFinish();
    }
    markSceneChanged();
}

void ClippingNode::setInverted(bool value) {
    inverted = value;
    markSceneChanged();
}

void ClippingNode::setAlphaThreshold(float value) {
    alphaThreshold = value;
    markSceneChanged();
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (stencil) {
        stencil->onEnter();
    }
}

void ClippingNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (stencil) {
        stencil->onEnterTransitionDidFinish();
    }
}

void ClippingNode::onExit() {
    if (stencil) {
        stencil->onExit();
    }
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (stencil) {
        stencil->cleanup();
    }
    Node::cleanup();
}

void ClippingNode::visit(Renderer& renderer, const AffineTransform& parentTransform,
                         std::uint8_t parentOpacity) {
    if (!isVisible()) {
        return;
    }
    if (!stencil) {
        // Without a stencil there is no mask: an inverted node shows everything, a plain one
        // nothing.
        if (inverted) {
            Node::visit(renderer, parentTransform, parentOpacity);
        }
        return;
    }
    // The stencil needs this node's transform applied as a child would have it. Node::visit below
    // takes the parent's transform instead, so passing it `world` would apply this node's
    // transform twice.
    const AffineTransform world = parentTransform.concat(getNodeToParentTransform());
    renderer.beginStencilMask();
    // The mask does not fade with the content: a half-transparent dialog keeps its hole.
    stencil->visit(renderer, world, 255);
    renderer.endStencilMask(inverted, alphaThreshold);
    Node::visit(renderer, parentTransform, parentOpacity);
    // Popped after the content, so that the mask does not clip nodes drawn later.
    renderer.popStencil();
}

}  // namespace engine
