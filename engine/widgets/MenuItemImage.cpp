/*
 * Makes the pictures of a menu item's states from file names or sprite frames and leaves showing
 * them to MenuItemSprite. Creation loads the sprites first and passes them on together, so a
 * missing normal picture fails before the base is set up. The frame setters swap one picture later
 * and keep the old one when no new sprite can be made.
 */
#include "engine/widgets/MenuItemImage.h"

#include "engine/base/Log.h"
#include "engine/sprites/Sprite.h"

namespace engine {

namespace {

// A sprite of the file, or null for no file; a state whose picture fails (the sprite says why)
// shows the normal one.
Sprite* spriteOrNull(const std::string& file) {
    return file.empty() ? nullptr : Sprite::create(file);
}

Sprite* spriteOfFrame(SpriteFrame* frame) {
    // A null frame and a sprite that could not be made both end as null, so the setters have one
    // result to test.
    Sprite* sprite = frame ? Sprite::createWithSpriteFrame(frame) : nullptr;
    if (!sprite) {
        logError("MenuItemImage: no picture for a state");
    }
    return sprite;
}

}  // namespace

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     Callback callback) {
    // The empty name becomes a null disabled sprite, so the item shows its normal picture while
    // disabled.
    return create(normalFile, selectedFile, "", std::move(callback));
}

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const std::string& disabledFile, Callback callback) {
    return createAutoreleased<MenuItemImage>(normalFile, selectedFile, disabledFile,
                                             std::move(callback));
}

bool MenuItemImage::init(const std::string& normalFile, const std::string& selectedFile,
                         const std::string& disabledFile, Callback callback) {
    Sprite* normal = spriteOrNull(normalFile);
    Sprite* selected = spriteOrNull(selectedFile);
    Sprite* disabled = spriteOrNull(disabledFile);
    if (!normal) {
        // A file that failed to load was already logged by the sprite, so just the empty name is
        // reported here.
        if (normalFile.empty()) {
            logError("MenuItemImage: a menu item needs a normal picture");
        }
        return false;
    }
    return MenuItemSprite::init(normal, selected, disabled, std::move(callback));
}

bool MenuItemImage::setNormalSpriteFrame(SpriteFrame* frame) {
    Sprite* sprite = spriteOfFrame(frame);
    // Passing null on would clear the picture now in place, so a failure skips the setter.
    if (sprite) {
        setNormalImage(sprite);
    }
    return sprite != nullptr;
}

bool MenuItemImage::setSelectedSpriteFrame(SpriteFrame* frame) {
    Sprite* sprite = spriteOfFrame(frame);
    if (sprite) {
        setSelectedImage(sprite);
    }
    return sprite != nullptr;
}

bool MenuItemImage::setDisabledSpriteFrame(SpriteFrame* frame) {
    Sprite* sprite = spriteOfFrame(frame);
    if (sprite) {
        setDisabledImage(sprite);
    }
    return sprite != nullptr;
}

}  // namespace engine
