#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {

// Draws its children only where its stencil node draws (or, inverted, only where it does not).
// The stencil is not a child: the clipping node retains it, draws it as a mask in its own space
// before the children, and runs its enter and exit with its own. With an alpha threshold below
// 1, only stencil pixels whose alpha is above it count. Main thread only.
class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);

    using Node::init;
    bool init(Node* stencil);

    Node* getStencil() const { return stencil.get(); }
    void setStencil(Node* node);
    bool isInverted() const { return inverted; }
    void setInverted(bool value);
    float getAlphaThreshold() const { return alphaThreshold; }
    void setAlphaThreshold(float value);

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer& renderer, const AffineTransform& parentTransform,
               std::uint8_t parentOpacity) override;

private:
    RefPtr<Node> stencil;
    bool inverted = false;
    float alphaThreshold = 1;
};

}  // namespace engine
