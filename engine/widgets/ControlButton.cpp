/*
 * Shows a title label over a background sprite, both chosen by the control's state. Titles,
 * colours, fonts, sizes and backgrounds sit in tables keyed by state, and lookup falls back to the
 * Normal entry. The setters for looks and sizes store their value and call needsLayout, which
 * applies the current state's entries at once, measures the text and places everything. A state
 * change takes the same path through onStateChanged, which also handles the zoom.
 */
#include "engine/widgets/ControlButton.h"

#include "engine/base/Log.h"

namespace engine {

namespace {

const char* const kDefaultFont = "Helvetica";
constexpr float kDefaultFontSize = 12;
constexpr float kZoom = 1.1f;

}  // namespace

ControlButton* ControlButton::create() {
    return createAutoreleased<ControlButton>();
}

ControlButton* ControlButton::create(Scale9Sprite* background) {
    // A null background is refused only in this overload; the one with a title accepts null and
    // makes a button without a background.
    if (!background) {
        logError("ControlButton: null background");
        return nullptr;
    }
    return create("", kDefaultFont, kDefaultFontSize, background);
}

ControlButton* ControlButton::create(const std::string& title, const std::string& fontName,
                                     float fontSize, Scale9Sprite* background) {
    return createAutoreleased<ControlButton>(title, fontName, fontSize, background);
}

bool ControlButton::init() {
    return init("", kDefaultFont, kDefaultFontSize, nullptr);
}

bool ControlButton::init(const std::string& title, const std::string& fontName, float fontSize,
                         Scale9Sprite* background) {
    if (!Control::init()) {
        return false;
    }
    titleLabel = Label::createWithSystemFont(title, fontName, fontSize);
    // Without a label the button cannot be created. Until this point needsLayout returns early, so
    // calls made before the label exists only store their values.
    if (!titleLabel) {
        return false;
    }
    // The label's z-order 1 keeps it above the backgrounds, which are added at -1.
    addChild(titleLabel, 1);
    titles[ControlState::Normal] = title;
    titleFontNames[ControlState::Normal] = fontName;
    titleFontSizes[ControlState::Normal] = fontSize;
    if (background) {
        setBackgroundSpriteForState(background, ControlState::Normal);
    }
    needsLayout();
    return true;
}

// The state's own entry wins, then the Normal one; null means neither exists, and the getters then
// supply their default. A title set only for Normal therefore also shows while the button is
// highlighted or disabled.
template <typename T>
const T* ControlButton::lookup(const std::map<ControlState, T>& table, ControlState state) {
    auto found = table.find(state);
    if (found == table.end()) {
        found = table.find(ControlState::Normal);
    }
    return found == table.end() ? nullptr : &found->second;
}

void ControlButton::setTitleForState(const std::string& title, ControlState state) {
    titles[state] = title;
    needsLayout();
}

std::string ControlButton::getTitleForState(ControlState state) const {
    const std::string* title = lookup(titles, state);
    return title ? *title : std::string();
}

void ControlButton::setTitleColorForState(const Color3B& color, ControlState state) {
    titleColors[state] = color;
    needsLayout();
}

Color3B ControlButton::getTitleColorForState(ControlState state) const {
    const Color3B* color = lookup(titleColors, state);
    // init stores no colour, so titles are white until one is set.
    return color ? *color : Color3B::white();
}

void ControlButton::setTitleBMFontForState(const std::string& fntFile, ControlState state) {
    titleBMFonts[state] = fntFile;
    needsLayout();
}

std::string ControlButton::getTitleBMFontForState(ControlState state) const {
    const std::string* file = lookup(titleBMFonts, state);
    return file ? *file : std::string();
}

void ControlButton::setTitleTTFForState(const std::string& fontName, ControlState state) {
    titleFontNames[state] = fontName;
    needsLayout();
}

void ControlButton::setTitleTTFSizeForState(float size, ControlState state) {
    titleFontSizes[state] = size;
    needsLayout();
}

float ControlButton::getTitleTTFSizeForState(ControlState state) const {
    const float* size = lookup(titleFontSizes, state);
    return size ? *size : kDefaultFontSize;
}

void ControlButton::setBackgroundSpriteForState(Scale9Sprite* sprite, ControlState state) {
    Scale9Sprite* old = nullptr;
    // The old entry is erased first, so that the search below sees only the other states.
    if (auto found = backgrounds.find(state); found != backgrounds.end()) {
        old = found->second;
        backgrounds.erase(found);
    }
    if (old && old != sprite) {
        bool stillUsed = false;
        for (const auto& entry : backgrounds) {
            stillUsed = stillUsed || entry.second == old;
        }
        // One sprite may serve several states, and it may leave the button only when the last of
        // them lets go of it. The table holds plain pointers; being a child is what ties the
        // sprite to the button.
        if (!stillUsed) {
            removeChild(old, true);
        }
    }
    if (sprite) {
        // A sprite that already serves another state is a child by now and must not be added
        // twice.
        if (sprite->getParent() != this) {
            if (sprite->getParent()) {
                sprite->removeFromParent();
            }
            addChild(sprite, -1);
        }
        backgrounds[state] = sprite;
    }
    needsLayout();
}

Scale9Sprite* ControlButton::getBackgroundSpriteForState(ControlState state) const {
    Scale9Sprite* const* sprite = lookup(backgrounds, state);
    return sprite ? *sprite : nullptr;
}

Scale9Sprite* ControlButton::getBackgroundSprite() const {
    return getBackgroundSpriteForState(getState());
}

void ControlButton::setPreferredSize(const Size& size) {
    preferredSize = size;
    needsLayout();
}

void ControlButton::setMargins(float horizontal, float vertical) {
    marginH = horizontal;
    marginV = vertical;
    needsLayout();
}

void ControlButton::setZoomOnTouchDown(bool zoom) {
    // Nothing is rescaled here; the new setting counts from the next state change.
    zoomOnTouchDown = zoom;
}

void ControlButton::onStateChanged() {
    const bool wantZoom = zoomOnTouchDown && isHighlighted();
    // The scale is saved once, when the zoom starts, and restored from the saved value rather than
    // divided back: a button at scale 2 goes to 2.2 and returns to exactly 2. `zoomed` keeps a
    // further state change during the press from saving the enlarged scale.
    if (wantZoom && !zoomed) {
        scaleBeforeZoomX = getScaleX();
        scaleBeforeZoomY = getScaleY();
        setScale(scaleBeforeZoomX * kZoom, scaleBeforeZoomY * kZoom);
        zoomed = true;
    } else if (!wantZoom && zoomed) {
        setScale(scaleBeforeZoomX, scaleBeforeZoomY);
        zoomed = false;
    }
    needsLayout();
}

void ControlButton::needsLayout() {
    if (!titleLabel) {
        return;
    }
    const ControlState state = getState();
    // Each label change lays the text out again, so only real changes are passed on.
    const std::string bitmapFont = getTitleBMFontForState(state);
    // A bitmap font takes precedence over a system font. Through the fallback, one set for Normal
    // also applies to a state that has only a system font of its own.
    if (!bitmapFont.empty()) {
        if (titleLabel->getKind() != Label::Kind::BitmapFont ||
            titleLabel->getBMFontFilePath() != bitmapFont) {
            titleLabel->setBMFontFilePath(bitmapFont);
        }
    } else {
        const std::string* fontName = lookup(titleFontNames, state);
        const std::string name = fontName ? *fontName : kDefaultFont;
        // A label still showing a bitmap font is given the system font name even if that name has
        // not changed.
        if (titleLabel->getKind() == Label::Kind::BitmapFont ||
            titleLabel->getSystemFontName() != name) {
            titleLabel->setSystemFontName(name);
        }
        const float size = getTitleTTFSizeForState(state);
        if (titleLabel->getSystemFontSize() != size) {
            titleLabel->setSystemFontSize(size);
        }
    }
    titleLabel->setString(getTitleForState(state));
    titleLabel->setColor(getTitleColorForState(state));

    // Measured only after font, size and string are set, since the text's extent depends on them.
    const Size text = titleLabel->getContentSize();
    // The preferred size counts only when both sides are positive; 100 × 0 is ignored. Otherwise
    // the margins are added on both sides: a 60 × 20 text with margins 10 and 5 gives 80 × 30.
    const bool fixed = preferredSize.width > 0 && preferredSize.height > 0;
    const Size size =
        fixed ? preferredSize : Size(text.width + 2 * marginH, text.height + 2 * marginV);
    setContentSize(size);
    const Vec2 centre(size.width / 2, size.height / 2);
    titleLabel->setPosition(centre);
    Scale9Sprite* shown = getBackgroundSprite();
    for (const auto& entry : backgrounds) {
        Scale9Sprite* background = entry.second;
        background->setPreferredSize(size);
        background->setPosition(centre);
        // Compares sprites, not states: a sprite shared by two states comes up twice in this loop,
        // and a test on the state would let the second pass hide it again.
        background->setVisible(background == shown);
    }
}

}  // namespace engine
