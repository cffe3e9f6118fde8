#pragma once

#include <map>
#include <string>

#include "engine/labels/Label.h"
#include "engine/widgets/Control.h"
#include "engine/widgets/Scale9Sprite.h"

namespace engine {

// A push button: a nine-slice background and a title label, each configurable per state
// (normal, highlighted, disabled, selected): title text, title colour, title font (a system
// font name and size, or a bitmap font file) and background. A state without its own setting
// shows the normal state's. With a preferred size the button is that large; without, it is
// the title plus its margins. While pressed it shows its highlighted look and, unless turned
// off, grows by a tenth. Handlers register through Control (setTouchUpInsideHandler for the
// usual tap). The backgrounds and the label are the button's children. Main thread only.
class ControlButton : public Control {
public:
    static ControlButton* create();
    // Null (one error line) without a background.
    static ControlButton* create(Scale9Sprite* background);
    static ControlButton* create(const std::string& title, const std::string& fontName,
                                 float fontSize, Scale9Sprite* background = nullptr);

    using Control::init;
    bool init() override;
    bool init(const std::string& title, const std::string& fontName, float fontSize,
              Scale9Sprite* background);

    void setTitleForState(const std::string& title, ControlState state);
    std::string getTitleForState(ControlState state) const;
    // The title shown now.
    std::string getCurrentTitle() const { return getTitleForState(getState()); }
    void setTitleColorForState(const Color3B& color, ControlState state);
    Color3B getTitleColorForState(ControlState state) const;
    // A bitmap font file for the title in that state (takes precedence over the system font).
    void setTitleBMFontForState(const std::string& fntFile, ControlState state);
    std::string getTitleBMFontForState(ControlState state) const;
    void setTitleTTFForState(const std::string& fontName, ControlState state);
    void setTitleTTFSizeForState(float size, ControlState state);
    float getTitleTTFSizeForState(ControlState state) const;

    void setBackgroundSpriteForState(Scale9Sprite* sprite, ControlState state);
    Scale9Sprite* getBackgroundSpriteForState(ControlState state) const;
    // The background shown now.
    Scale9Sprite* getBackgroundSprite() const;

    Label* getTitleLabel() const { return titleLabel; }
    void setPreferredSize(const Size& size);
    const Size& getPreferredSize() const { return preferredSize; }
    void setMargins(float horizontal, float vertical);
    void setZoomOnTouchDown(bool zoom);
    bool getZoomOnTouchDown() const { return zoomOnTouchDown; }

protected:
    void onStateChanged() override;

private:
    template <typename T>
    static const T* lookup(const std::map<ControlState, T>& table, ControlState state);
    void needsLayout();

    std::map<ControlState, std::string> titles;
    std::map<ControlState, Color3B> titleColors;
    std::map<ControlState, std::string> titleBMFonts;
    std::map<ControlState, std::string> titleFontNames;
    std::map<ControlState, float> titleFontSizes;
    std::map<ControlState, Scale9Sprite*> backgrounds;  // children of the button
    Label* titleLabel = nullptr;                        // child of the button
    Size preferredSize;
    float marginH = 12;
    float marginV = 2;
    bool zoomOnTouchDown = true;
    bool zoomed = false;
    float scaleBeforeZoomX = 1;
    float scaleBeforeZoomY = 1;
};

}  // namespace engine
