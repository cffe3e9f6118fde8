/*
 * Runs a text field that shares one keyboard with all other boxes through the static `focused`. A
 * tap leads to `openKeyboard`, which ends the previous holder's editing and hands `TextInput`
 * callbacks bound to this box. Typed text passes through `filter`, then `applyText`, which cuts
 * it, stores it, updates the label and reports whether anything changed; only then is the delegate
 * told. Every way of stopping goes through `endEditing`, which must run before the box dies
 * because the callbacks hold a plain pointer to it.
 */
#include "engine/widgets/EditBox.h"

#include <algorithm>
#include <utility>

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Utf8.h"
#include "engine/platform/TextInput.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

const char* const kDefaultFont = "Helvetica";
constexpr float kDefaultFontSize = 20;
constexpr float kPadding = 5;
constexpr Color3B kPlaceholderGray{166, 166, 166};

// Judges each character alone, without regard to its place in the text. Email and URL also refuse
// the space; the last two modes refuse only control characters, so pasted line breaks are dropped.
bool allowedIn(EditBox::InputMode mode, char32_t c) {
    const bool digit = c >= '0' && c <= '9';
    switch (mode) {
        case EditBox::InputMode::Numeric:
            return digit;
        case EditBox::InputMode::Decimal:
            return digit || c == '.' || c == '-';
        case EditBox::InputMode::PhoneNumber:
            return digit || c == '+' || c == '-' || c == '(' || c == ')' || c == ' ' || c == '*' ||
                   c == '#';
        case EditBox::InputMode::EmailAddress:
        case EditBox::InputMode::Url:
            return c > ' ';
        case EditBox::InputMode::Any:
        case EditBox::InputMode::SingleLine:
            return c >= ' ';
    }
    return false;
}

}  // namespace

EditBox* EditBox::focused = nullptr;

EditBox* EditBox::create(const Size& size, Scale9Sprite* background) {
    return createAutoreleased<EditBox>(size, background);
}

EditBox::EditBox() = default;

EditBox::~EditBox() {
    // No delegate call here: `endEditing` would take a new reference to an object already being
    // destroyed.
    endEditing(false);
}

bool EditBox::init(const Size& size, Scale9Sprite* newBackground) {
    if (!newBackground) {
        logError("EditBox: an edit box needs a background");
        return false;
    }
    if (!Control::init()) {
        return false;
    }
    background = newBackground;
    // The order -1 puts the background behind the labels, which are added at 1.
    addChild(background, -1);
    textLabel = Label::createWithSystemFont("", kDefaultFont, kDefaultFontSize);
    placeholderLabel = Label::createWithSystemFont("", kDefaultFont, kDefaultFontSize);
    if (!textLabel || !placeholderLabel) {
        return false;
    }
    placeholderLabel->setColor(kPlaceholderGray);
    for (Label* label : {textLabel, placeholderLabel}) {
        label->setAnchorPoint(Vec2(0, 0.5f));
        addChild(label, 1);
    }
    setPreferredSize(size);
    return true;
}

void EditBox::setPreferredSize(const Size& size) {
    setContentSize(size);
    background->setPreferredSize(size);
    background->setPosition(size.width / 2, size.height / 2);
    layoutLabels();
}

void EditBox::layoutLabels() {
    if (!textLabel) {
        return;
    }
    const Size& size = getContentSize();
    // In a box 100 wide there is room for 90. A text 120 wide is placed at x = -25, so it ends at
    // 95, just inside the right padding.
    const float room = size.width - 2 * kPadding;
    const float width = textLabel->getContentSize().width;
    // A text wider than the box keeps its end, where typing happens, in view.
    const float x = width > room ? size.width - kPadding - width : kPadding;
    textLabel->setPosition(x, size.height / 2);
    placeholderLabel->setPosition(kPadding, size.height / 2);
    textLabel->setVisible(!text.empty());
    placeholderLabel->setVisible(text.empty());
}

std::string EditBox::filter(const std::string& typed) const {
    std::string kept;
    for (char32_t c : utf8::decode(typed)) {
        if (allowedIn(inputMode, c)) {
            kept += utf8::encode(c);
        }
    }
    return kept;
}

bool EditBox::applyText(const std::string& value) {
    // `next` is a full copy, so a caller may pass `text` itself, as `setMaxLength` does.
    std::string next = maxLength > 0 ? utf8::truncateToBytes(value, maxLength) : value;
    if (next == text) {
        return false;
    }
    text = std::move(next);
    if (inputFlag == InputFlag::Password) {
        // Counts decoded characters, not bytes: a two-byte letter still shows one '*'.
        textLabel->setString(std::string(utf8::decode(text).size(), '*'));
    } else {
        textLabel->setString(text);
    }
    layoutLabels();
    return true;
}

void EditBox::setText(const std::string& value) {
    applyText(filter(value));
}

void EditBox::setFont(const std::string& fontName, float fontSize) {
    setFontName(fontName);
    setFontSize(fontSize);
}

void EditBox::setFontName(const std::string& fontName) {
    textLabel->setSystemFontName(fontName);
    // A new font changes the width of the text, and with it the label's position.
    layoutLabels();
}

void EditBox::setFontSize(float fontSize) {
    textLabel->setSystemFontSize(fontSize);
    layoutLabels();
}

void EditBox::setFontColor(const Color3B& color) {
    textLabel->setColor(color);
}

void EditBox::setPlaceHolder(const std::string& value) {
    placeholder = value;
    placeholderLabel->setString(value);
    layoutLabels();
}

void EditBox::setPlaceholderFont(const std::string& fontName, float fontSize) {
    placeholderLabel->setSystemFontName(fontName);
    setPlaceholderFontSize(fontSize);
}

void EditBox::setPlaceholderFontSize(float fontSize) {
    placeholderLabel->setSystemFontSize(fontSize);
    layoutLabels();
}

void EditBox::setPlaceholderFontColor(const Color3B& color) {
    placeholderLabel->setColor(color);
}

void EditBox::setMaxLength(int bytes) {
    maxLength = bytes;
    applyText(text);
}

void EditBox::setInputFlag(InputFlag flag) {
    inputFlag = flag;
    // A password shows one '*' a character: the text goes through again to take the new form.
    const std::string current = std::exchange(text, std::string());
    applyText(current);
}

void EditBox::onTouchUpInside() {
    openKeyboard();
}

void EditBox::openKeyboard() {
    if (editing) {
        return;
    }
    // The delegates called below may drop the last outside reference to this box.
    RefPtr<EditBox> keepAlive(this);
    if (focused) {
        // This must come before `TextInput::start`: ending the other box's editing stops the
        // input, and would cut off the new session if done later.
        focused->endEditing(true);
    }
    editing = true;
    focused = this;
    TextInput::Handler handler;
    handler.onText = [this](const std::string& typed) { insertText(typed); };
    handler.onBackspace = [this] { deleteBackward(); };
    handler.onReturn = [this] { submit(); };
    TextInput::start(std::move(handler));
    if (delegate) {
        delegate->editBoxEditingDidBegin(this);
    }
}

void EditBox::closeKeyboard() {
    endEditing(true);
}

void EditBox::endEditing(bool tellDelegate) {
    if (!editing) {
        return;
    }
    // Cleared before the delegate is called, so a `closeKeyboard` from inside that call returns at
    // once.
    editing = false;
    if (focused == this) {
        focused = nullptr;
        TextInput::stop();
    }
    if (tellDelegate && delegate) {
        RefPtr<EditBox> keepAlive(this);
        delegate->editBoxEditingDidEnd(this);
    }
}

void EditBox::insertText(const std::string& utf8Text) {
    if (!editing) {
        return;
    }
    // Only the new part is filtered, while the limit applies to the whole. With a limit of 5
    // bytes, "abcd" plus "xyz" becomes "abcdx"; typing into a full box changes nothing and the
    // delegate stays silent.
    if (applyText(text + filter(utf8Text)) && delegate) {
        // The delegate receives a reference to the member `text`, so the box must outlive the
        // call.
        RefPtr<EditBox> keepAlive(this);
        delegate->editBoxTextChanged(this, text);
    }
}

void EditBox::deleteBackward() {
    if (!editing || text.empty()) {
        return;
    }
    std::u32string characters = utf8::decode(text);
    // Removes a whole character, however many bytes it takes; cutting the last byte could leave
    // broken UTF-8.
    characters.pop_back();
    std::string shorter;
    for (char32_t c : characters) {
        shorter += utf8::encode(c);
    }
    if (applyText(shorter) && delegate) {
        RefPtr<EditBox> keepAlive(this);
        delegate->editBoxTextChanged(this, text);
    }
}

void EditBox::submit() {
    if (!editing) {
        return;
    }
    // Held across both delegate calls, since the box is used again after the first. `delegate` is
    // read afresh, so one cleared while editing ends is not called.
    RefPtr<EditBox> keepAlive(this);
    endEditing(true);
    if (delegate) {
        delegate->editBoxReturn(this);
    }
}

void EditBox::onExit() {
    // Frees the keyboard without telling the delegate.
    endEditing(false);
    Control::onExit();
}

void EditBox::visit(Renderer& renderer, const AffineTransform& parentTransform,
                    std::uint8_t parentOpacity) {
    if (!isVisible()) {
        return;
    }
    const AffineTransform world = parentTransform.concat(getNodeToParentTransform());
    // Clips the labels and other children to the box's own area. Each push needs its pop, hence
    // the return for a hidden box comes before it.
    renderer.pushClipRect(world.applyToRect(Rect(Vec2(), getContentSize())));
    Control::visit(renderer, parentTransform, parentOpacity);
    renderer.popClipRect();
}

}  // namespace engine
