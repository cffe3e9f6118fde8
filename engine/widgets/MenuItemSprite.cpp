/*
 * Keeps up to three child nodes and shows one of them according to the enabled and held flags of
 * MenuItem. State changes update the base flag first, because updateImagesVisibility reads it back
 * to choose the node; a replaced image ends in the same choice.
 */
#include "engine/widgets/MenuItemSprite.h"

#include "engine/base/Log.h"

namespace engine {

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled,
                                       Callback callback) {
    return createAutoreleased<MenuItemSprite>(normal, selected, disabled, std::move(callback));
}

bool MenuItemSprite::init(Node* normal, Node* selected, Node* disabled, Callback callback) {
    if (!normal) {
        logError("MenuItemSprite: a menu item needs a normal image");
        return false;
    }
    if (!MenuItem::init(std::move(callback))) {
        return false;
    }
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

void MenuItemSprite::replaceImage(Node*& slot, Node* image) {
    // Setting the same node again must stop here, or it would be removed with cleanup and then
    // added back.
    if (slot == image) {
        return;
    }
    if (slot) {
        removeChild(slot, true);
    }
    slot = image;
    if (image) {
        image->setAnchorPoint(Vec2());
        image->setPosition(Vec2());
        addChild(image);
    }
    updateImagesVisibility();
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(normalImage, image);
    // The size is read from the node at this moment; a null node resets it to the default.
    setContentSize(normalImage ? normalImage->getContentSize() : Size());
}

void MenuItemSprite::setSelectedImage(Node* image) {
    replaceImage(selectedImage, image);
}

void MenuItemSprite::setDisabledImage(Node* image) {
    replaceImage(disabledImage, image);
}

void MenuItemSprite::setEnabled(bool value) {
    MenuItem::setEnabled(value);
    updateImagesVisibility();
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::updateImagesVisibility() {
    // The normal node is the fallback. An item disabled while held shows its disabled node, or the
    // normal one if it has none, but not the selected one.
    Node* shown = normalImage;
    if (!isEnabled() && disabledImage) {
        shown = disabledImage;
    } else if (isEnabled() && isSelected() && selectedImage) {
        shown = selectedImage;
    }
    for (Node* image : {normalImage, selectedImage, disabledImage}) {
        if (image) {
            image->setVisible(image == shown);
        }
    }
}

}  // namespace engine
