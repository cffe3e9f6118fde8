#pragma once

#include <string>

#include "engine/labels/Label.h"
#include "engine/widgets/Control.h"
#include "engine/widgets/EditBoxDelegate.h"
#include "engine/widgets/Scale9Sprite.h"

namespace engine {

// A one-line text field: a nine-slice background of a given size, the text in a system font of
// its own name, size and colour, and a placeholder (own text, size and colour) while the text is
// empty. A tap inside starts editing: the box takes the keyboard (engine::TextInput, which the
// back end or a test feeds) until the return key, `closeKeyboard`, another box taking it, or the
// box leaving the stage. Typed text is
// filtered by the input mode and cut at the maximum length in bytes without splitting a
// character; a password shows one '*' per character, and the capitalisation flags are only
// hints for an on-screen keyboard. The delegate hears begin, every change, end and return
// (not when the box leaves the stage). Text beyond the box is clipped, its end kept in view.
// Main thread only.
class EditBox : public Control {
public:
    enum class InputMode { Any, EmailAddress, Numeric, PhoneNumber, Url, Decimal, SingleLine };
    enum class InputFlag {
        Password,
        Sensitive,
        InitialCapsWord,
        InitialCapsSentence,
        InitialCapsAllCharacters,
        None,
    };
    enum class ReturnType { Default, Done, Send, Search, Go };

    // Null (one error line) without a background.
    static EditBox* create(const Size& size, Scale9Sprite* background);

    EditBox();
    ~EditBox() override;
    using Control::init;
    bool init(const Size& size, Scale9Sprite* background);

    // Sets the text as typed text would be (filtered and cut), without telling the delegate.
    void setText(const std::string& text);
    const std::string& getText() const { return text; }
    void setFont(const std::string& fontName, float fontSize);
    void setFontName(const std::string& fontName);
    void setFontSize(float fontSize);
    void setFontColor(const Color3B& color);
    void setPlaceHolder(const std::string& placeholder);
    const std::string& getPlaceHolder() const { return placeholder; }
    void setPlaceholderFont(const std::string& fontName, float fontSize);
    void setPlaceholderFontSize(float fontSize);
    void setPlaceholderFontColor(const Color3B& color);
    // Bytes; 0 or less: no limit. Text already longer is cut at once.
    void setMaxLength(int bytes);
    int getMaxLength() const { return maxLength; }
    void setInputMode(InputMode mode) { inputMode = mode; }
    InputMode getInputMode() const { return inputMode; }
    void setInputFlag(InputFlag flag);
    InputFlag getInputFlag() const { return inputFlag; }
    void setReturnType(ReturnType type) { returnType = type; }
    ReturnType getReturnType() const { return returnType; }
    void setDelegate(EditBoxDelegate* value) { delegate = value; }
    EditBoxDelegate* getDelegate() const { return delegate; }
    void setPreferredSize(const Size& size);

    void openKeyboard();
    void closeKeyboard();
    bool isEditing() const { return editing; }

    // The labels, children of the box.
    Label* getTextLabel() const { return textLabel; }
    Label* getPlaceholderLabel() const { return placeholderLabel; }

    void onExit() override;
    void visit(Renderer& renderer, const AffineTransform& parentTransform,
               std::uint8_t parentOpacity) override;

protected:
    void onTouchUpInside() override;

private:
    void insertText(const std::string& utf8);
    void deleteBackward();
    void submit();
    std::string filter(const std::string& typed) const;
    // Changes the text; answers whether it changed.
    bool applyText(const std::string& value);
    void endEditing(bool tellDelegate);
    void layoutLabels();

    Scale9Sprite* background = nullptr;  // child
    Label* textLabel = nullptr;          // child
    Label* placeholderLabel = nullptr;   // child
    std::string text;
    std::string placeholder;
    int maxLength = 0;
    InputMode inputMode = InputMode::Any;
    InputFlag inputFlag = InputFlag::InitialCapsSentence;
    ReturnType returnType = ReturnType::Default;
    EditBoxDelegate* delegate = nullptr;
    bool editing = false;

    // The box that holds the keyboard, so the next one to take it can end its editing.
    static EditBox* focused;
};

}  // namespace engine
