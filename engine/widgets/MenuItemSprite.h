#pragma once

#include "engine/widgets/MenuItem.h"

namespace engine {

// A menu item shown by one of three nodes (usually sprites): the normal one, the selected one
// while pressed, the disabled one while disabled; a missing selected or disabled node leaves
// the normal one in its place. The nodes become children, placed at the item's lower-left
// corner; the item is as large as the normal node. Main thread only.
class MenuItemSprite : public MenuItem {
public:
    // Null (one error line) without a normal node.
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled = nullptr,
                                  Callback callback = nullptr);

    using MenuItem::init;
    bool init(Node* normal, Node* selected, Node* disabled, Callback callback);

    Node* getNormalImage() const { return normalImage; }
    Node* getSelectedImage() const { return selectedImage; }
    Node* getDisabledImage() const { return disabledImage; }
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);

    void setEnabled(bool value) override;
    void selected() override;
    void unselected() override;

private:
    // Replaces one of the three images with `image`.
    void replaceImage(Node*& slot, Node* image);
    void updateImagesVisibility();

    Node* normalImage = nullptr;
    Node* selectedImage = nullptr;
    Node* disabledImage = nullptr;
};

}  // namespace engine
