#pragma once

#include <string>
#include <vector>

#include "engine/scene/Scene.h"

namespace engine {
class SoftwareRenderer;
}

// The asset gallery (`jellyrun --gallery`): every picture, bitmap font, TrueType font and
// particle effect of the resource tree, twelve to a page with their file names, pages in path
// order. A tap on the right half of the screen (or the right or down arrow key) shows the next
// page, on the left half (left or up arrow) the one before. Main thread only.
class Gallery : public engine::Scene {
public:
    enum class Kind { Picture, BitmapFont, Font, Particles };
    struct Item {
        Kind kind = Kind::Picture;
        std::string file;  // relative to the resource root
    };

    static constexpr int kColumns = 3;
    static constexpr int kRows = 4;
    static constexpr int kItemsPerPage = kColumns * kRows;

    // The items under a resource root: .png pictures, .fnt fonts, .ttf/.ttc fonts and property
    // lists that describe particles (sheets and other lists are not items themselves).
    static std::vector<Item> collectItems(const std::string& resourceRoot);

    // A gallery of the items under FileUtils' resource root, showing its first page.
    static Gallery* create();
    bool init() override;

    int getPageCount() const;
    int getPage() const { return page; }
    const std::vector<Item>& getItems() const { return items; }
    // Clamped to the pages there are.
    void showPage(int index);

    // Shows every page in turn on the running director, lets it run for `settleFrames` frames
    // (particles need time to fill in) and writes it as DIR/gallery-NN.png. False (one error line)
    // when a page cannot be written.
    bool renderPages(const std::string& folder, engine::SoftwareRenderer& renderer,
                     unsigned settleFrames);

private:
    void addItemNode(const Item& item, const engine::Rect& cell);

    std::vector<Item> items;
    int page = 0;
    engine::Node* pageNode = nullptr;
};
