#pragma once

#include <string>
#include <vector>

#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/OutputTree.h"

namespace assetgen {

// Frames packed into one texture and described by a property list in the common texture-atlas
// layout (format 2: untrimmed, unrotated frames). A plain value.
class SpriteSheet {
public:
    struct Placed {
        std::string name;
        int x = 0, y = 0, width = 0, height = 0;
    };

    void addFrame(std::string name, Canvas picture);

    // Packs the frames (tallest first, in shelves, 2 pixels apart so filtering never bleeds)
    // into the smallest power-of-two texture that holds them; false with one error line when
    // they do not fit a 4096-pixel texture. `name` only labels the error.
    bool pack(const std::string& name);
    // The texture of the packed frames.
    Canvas drawTexture() const;
    int getTextureWidth() const { return textureWidth; }
    int getTextureHeight() const { return textureHeight; }
    // Where each frame went, in the order frames were added; filled by `pack`.
    const std::vector<Placed>& getPlacement() const { return placement; }

    // Packs and writes the texture and the list. `textureName` is the texture's path in the
    // tree; the list names it by its file name, which readers resolve beside the list.
    bool write(OutputTree& out, const std::string& plistPath, const std::string& textureName);

private:
    struct Frame {
        std::string name;
        Canvas picture;
    };
    bool shelve(int width, std::vector<Placed>& out, int& height) const;

    std::vector<Frame> frames;
    std::vector<Placed> placement;
    int textureWidth = 0;
    int textureHeight = 0;
};

}  // namespace assetgen
