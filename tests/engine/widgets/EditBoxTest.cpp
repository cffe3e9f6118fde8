/*
 * Checks a text box from the tap that starts editing to the ways editing ends, along with the
 * filtering, cutting and showing of its text. Taps go through the driver, while keystrokes are fed
 * to TextInput, which passes them to the box being edited. RecordingDelegate turns the callbacks
 * into one list of strings, so a single comparison covers both their content and their order.
 * TextInput is static and outlives a test, which is why the fixture stops it at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WidgetTest.h"
#include "engine/platform/TextInput.h"
#include "engine/widgets/EditBox.h"

namespace engine {
namespace {

// Writes down what the box tells its delegate, in order.
class RecordingDelegate : public EditBoxDelegate {
public:
    void editBoxEditingDidBegin(EditBox*) override { calls.push_back("begin"); }
    void editBoxTextChanged(EditBox*, const std::string& text) override {
        calls.push_back("changed:" + text);
    }
    void editBoxEditingDidEnd(EditBox*) override { calls.push_back("end"); }
    void editBoxReturn(EditBox*) override { calls.push_back("return"); }

    std::vector<std::string> calls;
};

class EditBoxTest : public widgettest::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        scene = driver.runScene();
        box = addBox(Vec2(160, 300));
        box->setDelegate(&delegate);
    }
    // Some tests end while a box is still editing. Input is stopped first, while the delegate
    // still exists and before the base class tears down, so that no active input carries over to
    // the next test.
    void TearDown() override {
        TextInput::stop();
        WidgetTest::TearDown();
    }

    // The scene holds the box; callers get a plain pointer. EXPECT is used since ASSERT needs a
    // function that returns void.
    EditBox* addBox(const Vec2& position) {
        EditBox* made = EditBox::create(Size(120, 30), Scale9Sprite::create("nine.png"));
        EXPECT_NE(made, nullptr);
        made->setPosition(position);
        scene->addChild(made);
        return made;
    }

    using Calls = std::vector<std::string>;
    Scene* scene = nullptr;
    EditBox* box = nullptr;
    RecordingDelegate delegate;
};

TEST_F(EditBoxTest, ATapStartsEditingAndTypedTextArrives) {
    // No box is editing yet, so the text has no receiver and is dropped.
    TextInput::deliverText("ignored");
    EXPECT_EQ(box->getText(), "");
    EXPECT_FALSE(TextInput::isActive());

    driver.tap(Vec2(160, 300));
    EXPECT_TRUE(box->isEditing());
    EXPECT_TRUE(TextInput::isActive());
    TextInput::deliverText("AB");
    TextInput::deliverText("12");
    TextInput::deliverBackspace();
    EXPECT_EQ(box->getText(), "AB1");
    TextInput::deliverReturn();
    EXPECT_FALSE(box->isEditing());
    EXPECT_FALSE(TextInput::isActive());
    // Each delivery is reported once with the whole text, not the part added, and Return ends
    // editing before it is announced.
    EXPECT_EQ(delegate.calls,
              (Calls{"begin", "changed:AB", "changed:AB12", "changed:AB1", "end", "return"}));
    // After editing, typing goes nowhere.
    TextInput::deliverText("zz");
    EXPECT_EQ(box->getText(), "AB1");
}

TEST_F(EditBoxTest, MaximumLengthCutsAtWholeCharacters) {
    // The limit counts bytes, not characters. Seven letters leave one byte free: é needs two and
    // is dropped whole, while of "hij" only the h goes in.
    box->setMaxLength(8);
    driver.tap(Vec2(160, 300));
    TextInput::deliverText("abcdefg");
    TextInput::deliverText("\xc3\xa9");  // é, two bytes, does not fit
    EXPECT_EQ(box->getText(), "abcdefg");
    TextInput::deliverText("hij");
    EXPECT_EQ(box->getText(), "abcdefgh");
    // A change that changes nothing is not reported.
    EXPECT_EQ(delegate.calls, (Calls{"begin", "changed:abcdefg", "changed:abcdefgh"}));

    // Backspace takes a whole character, and text set from code is cut as well.
    box->setText("\xe5\x85\xb3\xe5\x8d\xa1\xe5\x85\xb3");  // 关卡关: nine bytes
    // Each of these characters has three bytes, so two (6 bytes) fit in 8 and a third (9) does
    // not.
    EXPECT_EQ(box->getText(), "\xe5\x85\xb3\xe5\x8d\xa1");
    TextInput::deliverBackspace();
    EXPECT_EQ(box->getText(), "\xe5\x85\xb3");
    // Lowering the limit also cuts text already in the box; the remaining character needs three
    // bytes and goes entirely.
    box->setMaxLength(2);
    EXPECT_EQ(box->getText(), "");
}

TEST_F(EditBoxTest, InputModeFiltersWhatIsTyped) {
    // Numeric drops even the point and the space, PhoneNumber keeps spaces, plus and brackets, and
    // Any still drops the tab.
    struct Case {
        EditBox::InputMode mode;
        const char* typed;
        const char* kept;
    } cases[] = {
        {EditBox::InputMode::Numeric, "a1b2 3.", "123"},
        {EditBox::InputMode::Decimal, "-1.5x", "-1.5"},
        {EditBox::InputMode::PhoneNumber, "+1 (555) 12a", "+1 (555) 12"},
        {EditBox::InputMode::SingleLine, "two\nlines", "twolines"},
        {EditBox::InputMode::EmailAddress, "a b@c", "ab@c"},
        {EditBox::InputMode::Any, "Code 7\t", "Code 7"},
    };
    for (const Case& c : cases) {
        box->setText("");
        box->setInputMode(c.mode);
        // The filter applies to text set from code too, so no editing session is needed.
        box->setText(c.typed);
        EXPECT_EQ(box->getText(), c.kept) << c.typed;
    }
}

TEST_F(EditBoxTest, PlaceholderShowsWhileEmptyAndPasswordsAreMasked) {
    box->setPlaceHolder("Enter code");
    box->setPlaceholderFont("Helvetica", 10);
    box->setPlaceholderFontColor(Color3B{128, 128, 128});
    box->setFont("Helvetica", 12);
    box->setFontColor(Color3B::black());
    EXPECT_TRUE(box->getPlaceholderLabel()->isVisible());
    EXPECT_FALSE(box->getTextLabel()->isVisible());
    EXPECT_EQ(box->getPlaceholderLabel()->getString(), "Enter code");
    EXPECT_FLOAT_EQ(box->getPlaceholderLabel()->getSystemFontSize(), 10);
    EXPECT_EQ(box->getPlaceholderLabel()->getColor(), (Color3B{128, 128, 128}));

    box->setText("s3cr\xc3\xa9t");
    EXPECT_FALSE(box->getPlaceholderLabel()->isVisible());
    EXPECT_EQ(box->getTextLabel()->getString(), "s3cr\xc3\xa9t");
    EXPECT_EQ(box->getTextLabel()->getColor(), Color3B::black());
    box->setInputFlag(EditBox::InputFlag::Password);
    // One star per character, not per byte: é has two bytes, so seven bytes show as six stars.
    EXPECT_EQ(box->getTextLabel()->getString(), "******");
    EXPECT_EQ(box->getText(), "s3cr\xc3\xa9t");
}

TEST_F(EditBoxTest, LongTextKeepsItsEndInViewAndIsClipped) {
    box->setText("a very long invitation code that does not fit");
    Label* label = box->getTextLabel();
    const float right = label->getPositionX() + label->getContentSize().width;
    // The label's x is its left edge. Its right edge stops 5 points short of the 120-point box.
    EXPECT_NEAR(right, 120 - 5, 0.01f);
    // The text's start lies far left of the box (which spans x 100 … 220) ...
    EXPECT_LT(label->getPositionX(), -60);
    // ... but nothing of it is drawn there.
    render();
    int ink = 0;
    // The text starts left of −60 in the box, which is x 40 on stage. Without clipping it would
    // therefore run across this whole strip, which covers the middle of the box's height.
    for (float x = 40.25f; x < 100; x += 0.5f) {
        for (float y = 290.25f; y < 310; y += 0.5f) {
            ink += pixelAt(x, y) != Color4B{0, 0, 0, 255};
        }
    }
    EXPECT_EQ(ink, 0);
}

TEST_F(EditBoxTest, AnotherBoxTakingTheKeyboardEndsTheFirst) {
    EditBox* second = addBox(Vec2(160, 200));
    RecordingDelegate secondDelegate;
    second->setDelegate(&secondDelegate);
    driver.tap(Vec2(160, 300));
    driver.tap(Vec2(160, 200));
    EXPECT_FALSE(box->isEditing());
    EXPECT_TRUE(second->isEditing());
    // Losing the keyboard gives "end" without "return", which is how a delegate can tell it from
    // the Return key.
    EXPECT_EQ(delegate.calls, (Calls{"begin", "end"}));
    TextInput::deliverText("x");
    EXPECT_EQ(box->getText(), "");
    EXPECT_EQ(second->getText(), "x");
    // The second box is still editing and secondDelegate dies with this function, before TearDown
    // stops the input.
    second->setDelegate(nullptr);
}

TEST_F(EditBoxTest, LeavingTheStageEndsEditingQuietly) {
    driver.tap(Vec2(160, 300));
    box->removeFromParent();
    EXPECT_FALSE(TextInput::isActive());
    EXPECT_EQ(delegate.calls, (Calls{"begin"}));
    driver.finish();
    // The box is gone; what the keyboard still sends must not reach it.
    TextInput::deliverText("late");
    TextInput::deliverReturn();
    EXPECT_EQ(delegate.calls, (Calls{"begin"}));
}

TEST_F(EditBoxTest, DisabledOrHiddenBoxesDoNotStartEditing) {
    box->setEnabled(false);
    driver.tap(Vec2(160, 300));
    EXPECT_FALSE(box->isEditing());
    // Enabled again before hiding, so the second tap can fail only because the box is invisible.
    box->setEnabled(true);
    box->setVisible(false);
    driver.tap(Vec2(160, 300));
    EXPECT_FALSE(box->isEditing());
    EXPECT_TRUE(delegate.calls.empty());
    EXPECT_EQ(EditBox::create(Size(10, 10), nullptr), nullptr);
}

}  // namespace
}  // namespace engine
