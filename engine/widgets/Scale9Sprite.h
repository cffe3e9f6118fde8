#pragma once

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/sprites/SpriteFrame.h"

namespace engine {

// A picture cut in nine by its cap insets (the centre rectangle, in points of the picture
// measured from its top left corner, as texture rectangles are) and
// stretched to any content size: the four corners keep their size, the top and bottom edges
// stretch across, the left and right edges up, the centre both ways. When the content is smaller
// than two corners, the corners shrink to fit. Without cap insets the centre third is the
// centre. A trimmed sheet frame is cut as its trimmed rectangle. Anchored at its centre; its
// colour tints and its opacity fades the picture. Retains its frame. Main thread only.
class Scale9Sprite : public Node {
public:
    // Each answers null (one error line) when the picture cannot be found.
    static Scale9Sprite* create(const std::string& filename, const Rect& capInsets = Rect());
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect());
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name,
                                                   const Rect& capInsets = Rect());

    Scale9Sprite();
    using Node::init;
    bool init(SpriteFrame* frame, const Rect& capInsets);

    // Shows another picture at the current content size; the cap insets are kept when they fit
    // inside it, otherwise they go back to the centre third.
    bool setSpriteFrame(SpriteFrame* frame);
    SpriteFrame* getSpriteFrame() const { return frame.get(); }
    void setCapInsets(const Rect& insets);
    const Rect& getCapInsets() const { return capInsets; }
    // The picture's own size in points.
    Size getOriginalSize() const;
    void setPreferredSize(const Size& size) { setContentSize(size); }
    const Size& getPreferredSize() const { return getContentSize(); }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld,
              std::uint8_t displayedOpacity) override;

private:
    RefPtr<SpriteFrame> frame;
    Rect capInsets;
    std::vector<Vertex> vertices;
};

}  // namespace engine
