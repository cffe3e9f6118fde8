#pragma once

#include <string>

#include "engine/sprites/SpriteFrame.h"
#include "engine/widgets/MenuItemSprite.h"

namespace engine {

// A menu item of up to three picture files (normal, selected, disabled); empty names leave a
// state without its own picture. Main thread only.
class MenuItemImage : public MenuItemSprite {
public:
    // Null (one error line) when the normal picture cannot be loaded.
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 Callback callback = nullptr);
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 const std::string& disabledFile, Callback callback = nullptr);

    using MenuItemSprite::init;
    bool init(const std::string& normalFile, const std::string& selectedFile,
              const std::string& disabledFile, Callback callback);

    // Each answers false (one error line) when the picture cannot be loaded.
    bool setNormalSpriteFrame(SpriteFrame* frame);
    bool setSelectedSpriteFrame(SpriteFrame* frame);
    bool setDisabledSpriteFrame(SpriteFrame* frame);
};

}  // namespace engine
