/*
 * Checks labels of three kinds, bitmap font, character map and system font, and the UTF-8 helpers
 * for cutting and decoding text. Most label tests compare sizes worked out from the font's
 * numbers; others put the label in a running scene, call render() and sample pixels. System font
 * tests use comparisons, fixed boxes and counts of bright samples, so they do not depend on exact
 * glyph shapes. The UTF-8 tests need neither a scene nor the fixture.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "WidgetTest.h"
#include "engine/base/Utf8.h"
#include "engine/labels/BMFontConfiguration.h"
#include "engine/labels/FontLookup.h"
#include "engine/labels/Label.h"
#include "engine/render/TextureCache.h"

namespace engine {
namespace {

using widgettest::WidgetTest;

class LabelTest : public WidgetTest {
protected:
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // test loads it by its bare name.
    void writeFile(const std::string& name, const std::string& contents) {
        std::ofstream(path(name)) << contents;
    }
};

// The fixture font in pixels: A advances 12, B 11, V 10, space 6; A followed by V kerns −3.
// At content scale 2 a label is half as wide in points.
TEST_F(LabelTest, BitmapFontLabelIsAsWideAsItsAdvancesAndKerning) {
    // Worked in pixels and halved: "AV" is 12 + 10 − 3 = 19, or 9.5 points; "VA" has no kerning
    // and gives 22, or 11. In "A V" the space parts the pair, so 12 + 6 + 10 = 28 gives 14. With a
    // line break the widest line counts, and each line adds 10 points of height.
    struct Case {
        const char* text;
        float width;
        float height;
    } cases[] = {
        {"A", 6, 10},
        {"AB", 11.5f, 10},
        {"AV", 9.5f, 10},
        {"VA", 11, 10},
        {"A V", 14, 10},
        {"AB\nV", 11.5f, 20},
        {"AxB", 11.5f, 10},  // a character the font lacks
                             // takes no room
        {"", 0, 0},
    };
    for (const Case& c : cases) {
        Label* label = Label::createWithBMFont("test.fnt", c.text);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getKind(), Label::Kind::BitmapFont);
        EXPECT_FLOAT_EQ(label->getContentSize().width, c.width) << c.text;
        EXPECT_FLOAT_EQ(label->getContentSize().height, c.height) << c.text;
    }
}

TEST_F(LabelTest, BitmapFontLabelDrawsOneQuadPerVisibleGlyphAtItsPlace) {
    Scene* scene = driver.runScene();
    Label* label = Label::createWithBMFont("test.fnt", "A V");
    // A zero anchor puts the label's lower left corner on its position, so sample points are that
    // position plus an offset in the label.
    label->setAnchorPoint(Vec2());
    label->setPosition(100, 100);
    label->setColor(Color3B{255, 0, 0});
    scene->addChild(label);
    // The space has no picture: two quads.
    EXPECT_EQ(label->getQuadCount(), 2u);

    render();
    // A: 10 × 14 pixels at x offset 1, its top 2 pixels below the top of the 20-pixel line.
    // In points from the label's corner: x 0.5 … 5.5, y 2 … 9.
    EXPECT_EQ(pixelAt(100.7f, 102.3f), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(105.3f, 108.7f), (Color4B{255, 0, 0, 255}));
    // These three samples lie just outside the A: to its left, above its top at 109 and below its
    // foot at 102.
    EXPECT_EQ(pixelAt(100.2f, 105), (Color4B{0, 0, 0, 255}));
    EXPECT_EQ(pixelAt(103, 109.3f), (Color4B{0, 0, 0, 255}));
    EXPECT_EQ(pixelAt(103, 101.7f), (Color4B{0, 0, 0, 255}));
    // V starts after A and the space: (12 + 6) pixels = 9 points, 5 points wide.
    EXPECT_EQ(pixelAt(109.3f, 104), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(114.7f, 104), (Color4B{0, 0, 0, 255}));
}

TEST_F(LabelTest, BitmapFontLinesAlignWithinTheWidest) {
    Label* left = Label::createWithBMFont("test.fnt", "AB\nV", TextHAlignment::Left);
    Label* right = Label::createWithBMFont("test.fnt", "AB\nV", TextHAlignment::Right);
    Scene* scene = driver.runScene();
    for (Label* label : {left, right}) {
        label->setAnchorPoint(Vec2());
        scene->addChild(label);
    }
    left->setPosition(10, 10);
    right->setPosition(10, 100);
    render();
    // The second line's V (5 points wide) sits at x 0 on the left, at 11.5 − 5 on the right.
    EXPECT_EQ(pixelAt(10.3f, 14), (Color4B{255, 255, 255, 255}));
    EXPECT_EQ(pixelAt(10.3f, 104), (Color4B{0, 0, 0, 255}));
    // On the right the V starts at 10 + 6.5 and ends at 21.5, so 21.2 is just inside it, while
    // 10.3 above falls in the empty start of the line. The second line is the lower one, hence y
    // only 4 above the label's position.
    EXPECT_EQ(pixelAt(21.2f, 104), (Color4B{255, 255, 255, 255}));
}

TEST_F(LabelTest, UnusableBitmapFontFilesAreRefused) {
    // Each file has one flaw: no common line, no page, a line height of 0, a picture that does not
    // exist, or pages that do not start at 0. The answer is no label at all, not one with gaps.
    struct Case {
        const char* name;
        const char* contents;
    } cases[] = {
        {"no_common.fnt", "info face=\"x\" size=8\npage id=0 file=\"font_page.png\"\n"},
        {"no_page.fnt", "common lineHeight=10 base=8\nchar id=65 x=0 y=0 width=2 height=2\n"},
        {"bad_height.fnt", "common lineHeight=0 base=8\npage id=0 file=\"font_page.png\"\n"},
        {"missing_picture.fnt", "common lineHeight=10 base=8\npage id=0 file=\"nothing.png\"\n"},
        {"page_gap.fnt", "common lineHeight=10 base=8\npage id=1 file=\"font_page.png\"\n"},
    };
    for (const Case& c : cases) {
        writeFile(c.name, c.contents);
        EXPECT_EQ(Label::createWithBMFont(c.name, "A"), nullptr) << c.name;
    }
    EXPECT_EQ(Label::createWithBMFont("absent.fnt", "A"), nullptr);
}

TEST_F(LabelTest, BitmapFontGlyphsOutsideTheirPictureAreCutToIt) {
    writeFile("overreach.fnt",
              "common lineHeight=10 base=8\npage id=0 file=\"font_page.png\"\n"
              "char id=65 x=60 y=60 width=10 height=10 xoffset=0 yoffset=0 xadvance=10\n"
              "char id=66 x=-5 y=0 width=4 height=4 xoffset=0 yoffset=0 xadvance=4\n");
    BMFontConfiguration* font = BMFontConfiguration::getOrLoad("overreach.fnt");
    ASSERT_NE(font, nullptr);
    // The picture is 64 pixels wide and high, so from 60 only 4 remain of the 10 asked for.
    EXPECT_EQ(font->findGlyph('A')->rect, Rect(60, 60, 4, 4));
    // B spans x −5 … −1, wholly left of the picture: its width shrinks to 0 while its height stays
    // 4.
    EXPECT_EQ(font->findGlyph('B')->rect, Rect(0, 0, 0, 4));
    // Advances stay as the file says: layout does not depend on the picture.
    Label* label = Label::createWithBMFont("overreach.fnt", "AB");
    ASSERT_NE(label, nullptr);
    // 10 + 4 = 14 pixels, or 7 points, although B shows nothing.
    EXPECT_FLOAT_EQ(label->getContentSize().width, 7);
}

TEST_F(LabelTest, CharMapLabelShowsOneCellPerCharacterAndSwitchesPictures) {
    Scene* scene = driver.runScene();
    Label* label = Label::createWithCharMap("2041", "digits.png", 4, 6, '0');
    ASSERT_NE(label, nullptr);
    label->setAnchorPoint(Vec2());
    label->setPosition(50, 50);
    scene->addChild(label);
    EXPECT_EQ(label->getContentSize(), Size(16, 6));
    EXPECT_EQ(label->getQuadCount(), 4u);

    render();
    // Cell k of the picture has red k·20.
    const int digits[] = {2, 0, 4, 1};
    for (int i = 0; i < 4; ++i) {
        // Samples the middle of each cell. For i = 2 that is x 60, where the digit 4 gives red 4 ·
        // 20 = 80.
        EXPECT_EQ(pixelAt(50 + 4 * i + 2, 53),
                  (Color4B{static_cast<std::uint8_t>(digits[i] * 20), 0, 255, 255}))
            << i;
    }

    // The game swaps digit colours by switching the picture of a live label.
    ASSERT_TRUE(label->setCharMap("digits_green.png", 4, 6, '0'));
    label->setString("9");
    EXPECT_EQ(label->getContentSize(), Size(4, 6));
    render();
    // In this picture the cell number is in green: 9 · 20 = 180. The next sample, where the second
    // digit used to be, must be empty now that the text is shorter.
    EXPECT_EQ(pixelAt(52, 53), (Color4B{0, 180, 0, 255}));
    EXPECT_EQ(pixelAt(56, 53), (Color4B{0, 0, 0, 255}));

    // A missing picture leaves the label as it was.
    EXPECT_FALSE(label->setCharMap("no_such_digits.png", 4, 6, '0'));
    EXPECT_EQ(label->getCharMapTexture(),
              TextureCache::getInstance().getTextureForKey("digits_green.png"));
}

TEST_F(LabelTest, CharMapCharactersWithoutACellLeaveTheirPlaceEmpty) {
    // '/' comes before '0' and ':' after the tenth cell.
    Label* label = Label::createWithCharMap("/5:", "digits.png", 4, 6, '0');
    ASSERT_NE(label, nullptr);
    // All three characters take up 4 points, but only the 5 gets a quad.
    EXPECT_EQ(label->getContentSize(), Size(12, 6));
    EXPECT_EQ(label->getQuadCount(), 1u);
    // A cell without width is refused at creation.
    EXPECT_EQ(Label::createWithCharMap("1", "digits.png", 0, 6, '0'), nullptr);
}

TEST_F(LabelTest, SystemFontNamesShareTheBundledFontAndCjkTakesItsOwn) {
    const std::string latin = FileUtils::getInstance().fullPathForFilename("fonts/DejaVuSans.ttf");
    const std::string cjk = FileUtils::getInstance().fullPathForFilename("fonts/wqy-microhei.ttc");
    ASSERT_FALSE(latin.empty());
    // expected is a reference to one of the two path strings above, which outlive the table.
    struct Case {
        const char* font;
        const char* text;
        const std::string& expected;
    } cases[] = {
        {"Helvetica", "Score", latin}, {"Arial", "Score", latin},
        {"", "Score", latin},          {"Marker Felt", "Score", latin},
        {"Arial", "关卡 12", cjk},     {"fonts/DejaVuSans.ttf", "ひ", cjk},
    };
    // The text can overrule the font name: a single character outside the Latin font moves the
    // whole string to the CJK font, even when the Latin file is named outright.
    for (const Case& c : cases) {
        EXPECT_EQ(fontPathForText(c.font, c.text), c.expected) << c.font << " " << c.text;
    }

    Label* helvetica = Label::createWithSystemFont("Score 120", "Helvetica", 14);
    Label* arial = Label::createWithSystemFont("Score 120", "Arial", 14);
    ASSERT_NE(helvetica, nullptr);
    ASSERT_NE(arial, nullptr);
    // Two empty labels would also be equal in size, so this first makes sure that there is text to
    // measure.
    EXPECT_GT(helvetica->getContentSize().width, 30);
    EXPECT_EQ(helvetica->getContentSize(), arial->getContentSize());
    Label* chinese = Label::createWithSystemFont("关卡", "Arial", 14);
    EXPECT_GT(chinese->getContentSize().width, 20);
}

TEST_F(LabelTest, SystemFontLabelFollowsItsTextAndFixedDimensions) {
    Label* label = Label::createWithSystemFont("Hi", "Helvetica", 14);
    const Size shortSize = label->getContentSize();
    label->setString("Hi there, player");
    EXPECT_GT(label->getContentSize().width, shortSize.width * 3);
    EXPECT_EQ(label->getString(), "Hi there, player");

    // A width limit wraps at word breaks: the same text grows in lines, not in width.
    label->setWidth(60);
    EXPECT_FLOAT_EQ(label->getContentSize().width, 60);
    // The factor 1.8 asks for at least a second line without tying the test to an exact line
    // spacing.
    EXPECT_GT(label->getContentSize().height, shortSize.height * 1.8f);

    // Fixed dimensions are the content size whatever the text.
    label->setDimensions(Size(100, 40));
    EXPECT_EQ(label->getContentSize(), Size(100, 40));
    label->setString("");
    // An empty text keeps the fixed box, whereas an empty bitmap font label without dimensions
    // measures 0 × 0.
    EXPECT_EQ(label->getContentSize(), Size(100, 40));
    // Setting a size by hand does not override the layout.
    label->setContentSize(Size(5, 5));
    EXPECT_EQ(label->getContentSize(), Size(100, 40));
}

TEST_F(LabelTest, SystemFontTextIsPlacedByItsAlignmentInsideItsBox) {
    Scene* scene = driver.runScene();
    struct Case {
        TextHAlignment h;
        TextVAlignment v;
        // Points in the 100 × 60 box with y counted upwards, so text at the top is expected near
        // 52.
        float inkX;  // where the text's ink must be, in the box's own points
        float inkY;
        float emptyX;
        float emptyY;
    } cases[] = {
        {TextHAlignment::Left, TextVAlignment::Top, 5, 52, 95, 5},
        {TextHAlignment::Right, TextVAlignment::Bottom, 95, 5, 5, 52},
        {TextHAlignment::Center, TextVAlignment::Center, 50, 30, 5, 52},
    };
    for (const Case& c : cases) {
        // The label of the previous case would otherwise leave ink where this one must be empty.
        scene->removeAllChildren();
        Label* label =
            Label::createWithSystemFont("IIIIII", "Helvetica", 16, Size(100, 60), c.h, c.v);
        label->setAnchorPoint(Vec2());
        label->setPosition(100, 100);
        scene->addChild(label);
        render();
        int inkNear = 0;
        int inkFar = 0;
        // Half-point steps from −4 to 4 give 17 × 17 = 289 samples around each point. The bright
        // text counts only above 128, which leaves out faint edge pixels.
        for (float dx = -4; dx <= 4; dx += 0.5f) {
            for (float dy = -4; dy <= 4; dy += 0.5f) {
                inkNear += pixelAt(100 + c.inkX + dx, 100 + c.inkY + dy).r > 128;
                inkFar += pixelAt(100 + c.emptyX + dx, 100 + c.emptyY + dy).r > 128;
            }
        }
        EXPECT_GT(inkNear, 10) << static_cast<int>(c.h) << "/" << static_cast<int>(c.v);
        EXPECT_EQ(inkFar, 0) << static_cast<int>(c.h) << "/" << static_cast<int>(c.v);
    }
}

TEST_F(LabelTest, LabelColourTintsAndOpacityFades) {
    Scene* scene = driver.runScene();
    Label* label = Label::createWithCharMap("0", "digits.png", 4, 6, '0');
    label->setAnchorPoint(Vec2());
    label->setPosition(20, 20);
    label->setColor(Color3B{255, 0, 0});
    scene->addChild(label);
    render();
    EXPECT_EQ(pixelAt(22, 23), (Color4B{0, 0, 0, 255}));  // blue cell tinted red: black
    label->setColor(Color3B::white());
    // The tint went back to white first, so black here can come only from the opacity and not from
    // red over blue.
    label->setOpacity(0);
    render();
    EXPECT_EQ(pixelAt(22, 23), (Color4B{0, 0, 0, 255}));
    label->setOpacity(255);
    render();
    EXPECT_EQ(pixelAt(22, 23), (Color4B{0, 0, 255, 255}));
}

TEST(Utf8Test, TruncationNeverSplitsACharacter) {
    // The limit is in bytes. "abcdefgé" has nine, and cutting at 8 would split é, so the result
    // falls back to 7. "ab关卡" has 2 + 3 + 3, and a limit of 6 leaves room for one of the two
    // characters, 5 bytes in all.
    struct Case {
        std::string text;
        std::size_t maxBytes;
        std::string expected;
    } cases[] = {
        {"abcdefgh", 8, "abcdefgh"},
        {"abcdefghi", 8, "abcdefgh"},
        {"abcdefg\xc3\xa9", 8, "abcdefg"},                    // é is two bytes
        {"ab\xe5\x85\xb3\xe5\x8d\xa1", 6, "ab\xe5\x85\xb3"},  // 关卡
        {"\xf0\x9f\x98\x80x", 3, ""},                         // a four-byte character does not fit
        {"ok\xff\xfe", 3, "ok\xff"},  // a stray byte counts as one character
        {"", 4, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf8::truncateToBytes(c.text, c.maxBytes), c.expected) << c.text;
    }
}

TEST(Utf8Test, MalformedBytesDecodeAsReplacementCharacters) {
    // A lead byte with nothing after it becomes one replacement character, and decoding stops
    // cleanly at the end of the string.
    EXPECT_EQ(utf8::decode("a\xc3"), (std::u32string{U'a', 0xFFFD}));
    EXPECT_EQ(utf8::decode("\xc0\xaf"), (std::u32string{0xFFFD, 0xFFFD}));  // overlong '/'
    // These three bytes would spell a surrogate, U+D800, which UTF-8 does not allow; each byte is
    // replaced on its own.
    EXPECT_EQ(utf8::decode("\xed\xa0\x80"), (std::u32string{0xFFFD, 0xFFFD, 0xFFFD}));
    EXPECT_EQ(utf8::decode("\xe5\x85\xb3"), std::u32string{0x5173});
    // Encoding is the way back: 0x5173 gives the three bytes decoded above, é gives two.
    EXPECT_EQ(utf8::encode(0x5173) + utf8::encode(U'é'), "\xe5\x85\xb3\xc3\xa9");
}

}  // namespace
}  // namespace engine
