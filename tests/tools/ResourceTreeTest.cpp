/*
 * Checks the resource files by content as well as by presence: pictures, sprite sheets, digit
 * strips, a bitmap font, sounds and fonts. Helpers reduce a file to a small struct, such as
 * GemLook, BitmapFont or Wave, and the tests then compare its numbers with limits. Tests share
 * only the constant name lists and read their files afresh, so they can run in any order. ASSERT
 * guards what later lines index or dereference, while EXPECT lets a loop go on and report more
 * files.
 */
#include <gtest/gtest.h>
#include <jansson.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "AssetFiles.h"
#include "engine/base/Utf8.h"

// The build's resource tree, as the game will read it.
namespace {

using assetfiles::Picture;
using assetfiles::resourcePath;

// Every file the classic mode, the main menu, the dialogs and the toast ask for by name.
const char* const kNamedFiles[] = {
    "syms.plist",
    "icon.png",
    "images/bg_toast.png",
    "images/btn_candy_bowl.png",
    "images/btn_heart_on.png",
    "images/btn_heart_on_s.png",
    "images/btn_heart_off.png",
    "images/btn_heart_off_s.png",
    "share/digit_score.png",
    "share/digit_bowl_count.png",
    "share/digit_left_count.png",
    "passmode_font/font_button.fnt",
    "particles/bomb.plist",
    "particles/bg-stars.plist",
    "fileLookup.plist",
    "fonts/DejaVuSans.ttf",
    "fonts/DejaVuSans-Bold.ttf",
    "fonts/wqy-microhei.ttc",
};

// Pictures with words: the game finds them through its search paths in the folder of the device's
// language.
const char* const kLanguageFolders[] = {"share/Localized_en/", "share/Localized_zh/"};
// A name added here must exist in both language folders and be absent from the root of the tree; a
// .png must also differ between the languages.
const char* const kWordedFiles[] = {
    "ui.plist",
    "ui.png",
    "images/menu_classic.png",
    "images/menu_classic_s.png",
    "images/menu_levels.png",
    "images/menu_levels_s.png",
    "text/beautiful.png",
    "text/god.png",
    "text/jingdai.png",
    "text/btn_save.png",
    "text/text_option_quit.png",
    "text/finish-stage.png",
    "text/stage_clear.png",
    "text/new_record.png",
    "text/gameover.png",
};

// These names are used twice, for presence here and for the format, length and loudness limits of
// the sound tests, so a new effect has to meet both.
const char* const kEffects[] = {
    "sounds/button_click.wav",   "sounds/tap-0.wav",          "sounds/tap-1.wav",
    "sounds/tap-2.wav",          "sounds/tap-3.wav",          "sounds/bubbleStick.wav",
    "sounds/syms.wav",           "sounds/light.wav",          "sounds/Good.wav",
    "sounds/Cartoon_Win.wav",    "sounds/finish-stage.wav",   "sounds/record-breaking.wav",
    "sounds/disappointment.wav", "sounds/info_swoop_in1.wav", "sounds/add_bowl.wav",
};

// The ".mp3" names the game plays; the lookup table must lead each to a playable file.
const char* const kMp3Names[] = {"sounds/bg1.mp3", "sounds/bg2.mp3", "sounds/bubbleStick.mp3"};

TEST(ResourceTree, HoldsEveryNamedFile) {
    for (const char* name : kNamedFiles) {
        std::string path = resourcePath(name);
        // Must stop the test on a missing file, because file_size throws for one.
        ASSERT_TRUE(std::filesystem::is_regular_file(path)) << name;
        EXPECT_GT(std::filesystem::file_size(path), 0u) << name;
    }
    for (const char* name : kEffects) {
        EXPECT_TRUE(std::filesystem::is_regular_file(resourcePath(name))) << name;
    }
    // For images/menu_classic.png this wants a copy under share/Localized_en/ and another under
    // share/Localized_zh/, and no images/menu_classic.png at the root.
    for (const char* folder : kLanguageFolders) {
        for (const char* name : kWordedFiles) {
            EXPECT_TRUE(std::filesystem::is_regular_file(resourcePath(std::string(folder) + name)))
                << folder << name;
            EXPECT_FALSE(std::filesystem::exists(resourcePath(name)))
                << name << " outside a language folder hides the device's language";
        }
    }
}

TEST(ResourceTree, WordedPicturesDifferBetweenTheLanguages) {
    for (const char* name : kWordedFiles) {
        // A sheet's plist describes frames and not the words drawn in them, so both languages may
        // have the same one.
        if (std::filesystem::path(name).extension() != ".png") {
            continue;
        }
        std::vector<std::uint8_t> english, chinese;
        ASSERT_TRUE(assetfiles::readBytes(resourcePath(std::string("share/Localized_en/") + name),
                                          english));
        ASSERT_TRUE(assetfiles::readBytes(resourcePath(std::string("share/Localized_zh/") + name),
                                          chinese));
        EXPECT_FALSE(english == chinese) << name;
    }
}

// Sizes are in pixels. The digit strips appear again in the CharacterMap cases in points, and the
// two must agree: digit_bowl_count.png has 11 cells of 22 points, and 11 * 22 * 2 is the 484
// listed here.
struct PictureSize {
    const char* path;
    int width;
    int height;
};

// Sizes at content scale 2, where the layouts depend on them.
const PictureSize kPictureSizes[] = {
    {"images/bg_main.png", 640, 1440},       {"images/bg_classic.png", 640, 1440},
    {"images/board_frame.png", 672, 672},    {"images/bg_toast.png", 600, 88},
    {"share/digit_score.png", 320, 56},      {"share/digit_bowl_count.png", 484, 72},
    {"share/digit_left_count.png", 520, 80}, {"icon.png", 256, 256},
};

TEST(ResourceTree, PicturesHaveTheSizesTheLayoutsUse) {
    for (const PictureSize& expected : kPictureSizes) {
        Picture picture;
        ASSERT_TRUE(assetfiles::loadPicture(resourcePath(expected.path), picture)) << expected.path;
        EXPECT_EQ(picture.width, expected.width) << expected.path;
        EXPECT_EQ(picture.height, expected.height) << expected.path;
    }
}

TEST(ResourceTree, EveryPictureIsAReadablePngWithSomethingOnIt) {
    // The level board's stand-in for a picture that is set later is meant to show nothing.
    const std::filesystem::path blank =
        std::filesystem::path(JELLYRUN_RESOURCE_DIR) / "transparent.png";
    // Counts the pictures that went through the visibility check, which leaves out the blank one.
    int checked = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(JELLYRUN_RESOURCE_DIR)) {
        if (entry.path().extension() != ".png") {
            continue;
        }
        Picture picture;
        ASSERT_TRUE(assetfiles::loadPicture(entry.path().string(), picture)) << entry.path();
        // The blank picture is skipped only after loading, so it still has to be a readable PNG.
        if (entry.path() == blank) {
            continue;
        }
        bool visible = false;
        // Pixels are four bytes with alpha last, so the walk starts at index 3 and steps by 4. It
        // stops at the first pixel that is not fully transparent.
        for (std::size_t i = 3; i < picture.rgba.size() && !visible; i += 4) {
            visible = picture.rgba[i] > 0;
        }
        EXPECT_TRUE(visible) << entry.path() << " is fully transparent";
        ++checked;
    }
    // A loop over an almost empty tree would pass without testing much; this demands at least 41
    // pictures.
    EXPECT_GT(checked, 40);
}

// --- Sprite sheets -------------------------------------------------------------------------

struct SheetCase {
    const char* plist;
    // Names that must be present. The sheet may hold more, and those get the same geometry checks.
    std::vector<std::string> frames;
};

class SpriteSheetFile : public ::testing::TestWithParam<SheetCase> {};

// Checks the sheet's metadata against the real texture first, then the wanted names, then the
// geometry of each frame. The bounds checks use the decoded picture's size, so a wrong size in the
// metadata cannot hide a frame that sticks out.
TEST_P(SpriteSheetFile, FramesLieInsideTheTextureWithoutOverlapping) {
    const SheetCase& sheet = GetParam();
    tinyxml2::XMLDocument document;
    const tinyxml2::XMLElement* root = assetfiles::plistRoot(document, resourcePath(sheet.plist));
    ASSERT_NE(root, nullptr) << sheet.plist;
    const tinyxml2::XMLElement* metadata = assetfiles::dictValue(root, "metadata");
    const tinyxml2::XMLElement* frames = assetfiles::dictValue(root, "frames");
    ASSERT_NE(metadata, nullptr);
    ASSERT_NE(frames, nullptr);
    const tinyxml2::XMLElement* format = assetfiles::dictValue(metadata, "format");
    ASSERT_NE(format, nullptr);
    EXPECT_STREQ(format->Name(), "integer");
    // Format 2 is the layout whose frames carry the keys frame, sourceSize, rotated and offset,
    // which the loop below relies on.
    EXPECT_STREQ(format->GetText(), "2");

    const tinyxml2::XMLElement* textureName = assetfiles::dictValue(metadata, "textureFileName");
    ASSERT_NE(textureName, nullptr);
    // Resolved beside the plist, so each language's ui.plist is checked against the texture in its
    // own folder.
    std::filesystem::path texturePath =
        std::filesystem::path(resourcePath(sheet.plist)).parent_path() / textureName->GetText();
    Picture texture;
    ASSERT_TRUE(assetfiles::loadPicture(texturePath.string(), texture)) << texturePath;
    int width = 0, height = 0;
    ASSERT_TRUE(
        assetfiles::parseSize(assetfiles::dictValue(metadata, "size")->GetText(), width, height));
    EXPECT_EQ(width, texture.width);
    EXPECT_EQ(height, texture.height);

    std::vector<std::string> names = assetfiles::dictKeys(frames);
    for (const std::string& wanted : sheet.frames) {
        EXPECT_NE(std::find(names.begin(), names.end(), wanted), names.end()) << wanted;
    }
    // Frames accepted so far. Each new frame is compared with those before it, which tests each
    // pair once.
    std::vector<assetfiles::Rect> placed;
    for (const std::string& name : names) {
        const tinyxml2::XMLElement* frame = assetfiles::dictValue(frames, name);
        assetfiles::Rect rect;
        ASSERT_TRUE(assetfiles::parseRect(assetfiles::dictValue(frame, "frame")->GetText(), rect))
            << name;
        EXPECT_GT(rect.width, 0) << name;
        EXPECT_GE(rect.x, 0) << name;
        EXPECT_GE(rect.y, 0) << name;
        // The right and bottom edges are exclusive, so a frame at x 448 with width 64 just fits a
        // texture 512 wide.
        EXPECT_LE(rect.x + rect.width, texture.width) << name;
        EXPECT_LE(rect.y + rect.height, texture.height) << name;
        int sourceWidth = 0, sourceHeight = 0;
        ASSERT_TRUE(assetfiles::parseSize(assetfiles::dictValue(frame, "sourceSize")->GetText(),
                                          sourceWidth, sourceHeight));
        // A source size equal to the frame, no rotation and a zero offset together mean that the
        // frame is stored upright and untrimmed.
        EXPECT_EQ(sourceWidth, rect.width) << name;
        EXPECT_EQ(sourceHeight, rect.height) << name;
        // A plist writes a boolean as an empty true or false element, so the value is the
        // element's name and not its text.
        EXPECT_STREQ(assetfiles::dictValue(frame, "rotated")->Name(), "false") << name;
        // Compared as text, so the same offset written with a space after the comma would fail.
        EXPECT_STREQ(assetfiles::dictValue(frame, "offset")->GetText(), "{0,0}") << name;
        for (const assetfiles::Rect& other : placed) {
            // Two rectangles are apart if one ends before the other begins on either axis.
            // Touching counts as apart: a frame from 0 to 64 and one starting at 64 give 64 <= 64.
            bool apart = rect.x + rect.width <= other.x || other.x + other.width <= rect.x ||
                         rect.y + rect.height <= other.y || other.y + other.height <= rect.y;
            EXPECT_TRUE(apart) << name << " overlaps another frame";
        }
        placed.push_back(rect);
    }
}

// Pictures the game takes from the sprite-frame cache by name.
const std::vector<std::string> kUiFrames = {
    "images/bg_toast.png",       "images/btn_candy_bowl.png", "images/btn_heart_on.png",
    "images/btn_heart_on_s.png", "images/btn_heart_off.png",  "images/btn_heart_off_s.png",
    "images/white.png",          "text/beautiful.png",        "text/god.png",
    "text/jingdai.png",          "text/btn_save.png",         "text/text_option_quit.png",
    "text/finish-stage.png",     "text/stage_clear.png",      "text/new_record.png",
    "text/gameover.png"};

// One frame list serves both language sheets, so a name added to kUiFrames has to be packed into
// each of them.
INSTANTIATE_TEST_SUITE_P(Sheets, SpriteSheetFile,
                         ::testing::Values(SheetCase{"syms.plist",
                                                     {"syms/s0.png", "syms/s1.png", "syms/s2.png",
                                                      "syms/s3.png", "syms/s4.png", "syms/0s.png",
                                                      "syms/1s.png", "syms/2s.png", "syms/3s.png",
                                                      "syms/4s.png"}},
                                           SheetCase{"share/Localized_en/ui.plist", kUiFrames},
                                           SheetCase{"share/Localized_zh/ui.plist", kUiFrames}));

// --- Gems ----------------------------------------------------------------------------------

struct GemLook {
    // Sums while lookAt scans the frame, means from 0 to 255 once it returns.
    double red = 0, green = 0, blue = 0;  // mean colour where the gem is solid
    // One entry per pixel of the frame, row by row, false ones included, so its size is the
    // frame's area.
    std::vector<bool> solid;              // alpha above one half
    int solidCount = 0;
    int edgeCount = 0;  // partly covered pixels: anti-aliasing
};

// Scans one frame of the sheet. Only solid pixels enter the colour sums, so the soft rim and the
// empty corners do not pull the mean away from the gem's own colour.
GemLook lookAt(const Picture& texture, const assetfiles::Rect& rect) {
    GemLook look;
    for (int y = rect.y; y < rect.y + rect.height; ++y) {
        for (int x = rect.x; x < rect.x + rect.width; ++x) {
            const std::uint8_t* p = texture.at(x, y);
            bool solid = p[3] > 128;
            look.solid.push_back(solid);
            if (solid) {
                look.red += p[0];
                look.green += p[1];
                look.blue += p[2];
                ++look.solidCount;
            }
            // This band overlaps the solid test: a pixel with alpha 200 counts both as solid and
            // as an edge.
            look.edgeCount += (p[3] > 20 && p[3] < 235) ? 1 : 0;
        }
    }
    // A frame with no solid pixel keeps its zero colour; dividing would turn the means into NaN.
    if (look.solidCount > 0) {
        look.red /= look.solidCount;
        look.green /= look.solidCount;
        look.blue /= look.solidCount;
    }
    return look;
}

// Parses the sheet and decodes its texture on every call. Any failure returns an empty GemLook,
// which callers recognise by an empty solid or a solidCount of 0.
GemLook gemFrame(const std::string& name) {
    tinyxml2::XMLDocument document;
    const tinyxml2::XMLElement* root = assetfiles::plistRoot(document, resourcePath("syms.plist"));
    const tinyxml2::XMLElement* frame =
        assetfiles::dictValue(assetfiles::dictValue(root, "frames"), name);
    assetfiles::Rect rect;
    Picture texture;
    // The order matters: the frame has to be found before its rectangle is read, and the texture
    // is decoded only once there is a rectangle to look at.
    if (!frame || !assetfiles::parseRect(assetfiles::dictValue(frame, "frame")->GetText(), rect) ||
        !assetfiles::loadPicture(resourcePath("syms.png"), texture)) {
        return {};
    }
    return lookAt(texture, rect);
}

TEST(GemPictures, FiveColoursAreToldApartByColourAndByShape) {
    std::vector<GemLook> gems;
    for (int c = 0; c < 5; ++c) {
        gems.push_back(gemFrame("syms/s" + std::to_string(c) + ".png"));
        const GemLook& gem = gems.back();
        ASSERT_FALSE(gem.solid.empty()) << c;
        // Share of the frame's area that is solid. In a frame of 64 by 64, or 4096 pixels, the
        // limits below allow 1229 to 3686 solid ones.
        double filled = static_cast<double>(gem.solidCount) / gem.solid.size();
        EXPECT_GT(filled, 0.3) << "gem " << c << " is too small for its cell";
        EXPECT_LT(filled, 0.9) << "gem " << c << " leaves no gap to its neighbours";
        EXPECT_GT(gem.edgeCount, 40) << "gem " << c << " has hard, aliased edges";
    }
    for (int a = 0; a < 5; ++a) {
        // Starting at a + 1 compares each of the ten pairs once and no gem with itself.
        for (int b = a + 1; b < 5; ++b) {
            double dr = gems[a].red - gems[b].red;
            double dg = gems[a].green - gems[b].green;
            double db = gems[a].blue - gems[b].blue;
            // Straight-line distance between the mean colours. Differences of 0, 40 and 30 give
            // exactly 50, which is not enough.
            EXPECT_GT(std::sqrt(dr * dr + dg * dg + db * db), 50) << a << " and " << b;
            int both = 0, either = 0;
            // One index walks both masks, so the gem frames must all have the same width and
            // height.
            for (std::size_t i = 0; i < gems[a].solid.size(); ++i) {
                both += gems[a].solid[i] && gems[b].solid[i];
                either += gems[a].solid[i] || gems[b].solid[i];
            }
            // Shared area over combined area: 1 for identical outlines, 0 for outlines that do not
            // touch. With 1600 pixels in both and 2000 in either the result is 0.8, which passes.
            EXPECT_LT(static_cast<double>(both) / either, 0.85)
                << "gems " << a << " and " << b << " have nearly the same shape";
        }
    }
}

TEST(GemPictures, SelectedLookIsBrighterThanTheNormalOne) {
    for (int c = 0; c < 5; ++c) {
        GemLook normal = gemFrame("syms/s" + std::to_string(c) + ".png");
        GemLook selected = gemFrame("syms/" + std::to_string(c) + "s.png");
        // Reports an unreadable or empty frame as such, before its zero colour could be taken for
        // a dark gem.
        ASSERT_GT(selected.solidCount, 0) << c;
        // The margin is on the sum of the three channels: a normal gem with means 150, 80 and 70
        // adds up to 300, so the selected one needs more than 315.
        EXPECT_GT(selected.red + selected.green + selected.blue,
                  normal.red + normal.green + normal.blue + 15)
            << c;
    }
}

// --- Character maps -----------------------------------------------------------------------

struct CharMapCase {
    const char* path;
    int glyphWidth;   // points
    int glyphHeight;  // points
    // Cells follow the character codes, so a strip starting at '0' (48) has 10 cells up to '9'
    // (57), and one starting at '/' (47) has 11.
    int glyphs;       // from the first character up to '9'
};

class CharacterMap : public ::testing::TestWithParam<CharMapCase> {};

// Cuts the strip into equal cells and judges each by its ink, the pixels with alpha above 128. A
// cell needs enough ink, light and dark parts, clear side columns, and a shape no earlier cell
// has.
TEST_P(CharacterMap, EachCellHoldsItsOwnLegibleGlyph) {
    const CharMapCase& map = GetParam();
    Picture strip;
    ASSERT_TRUE(assetfiles::loadPicture(resourcePath(map.path), strip));
    // The cases give points and the pictures are drawn at scale 2, so a glyph of 22 by 36 points
    // is a cell of 44 by 72 pixels.
    int cellWidth = map.glyphWidth * 2, cellHeight = map.glyphHeight * 2;
    // Both size checks must stop the test, since the loops below read pixels at positions worked
    // out from the cell sizes.
    ASSERT_EQ(strip.width, cellWidth * map.glyphs);
    ASSERT_EQ(strip.height, cellHeight);
    std::vector<std::vector<bool>> inks;
    for (int g = 0; g < map.glyphs; ++g) {
        std::vector<bool> ink;
        int count = 0, light = 0;
        for (int y = 0; y < cellHeight; ++y) {
            for (int x = 0; x < cellWidth; ++x) {
                const std::uint8_t* p = strip.at(g * cellWidth + x, y);
                ink.push_back(p[3] > 128);
                count += p[3] > 128;
                // Counts ink whose three channels add up to more than 450 of 765, an average above
                // 150 each.
                light += (p[3] > 128 && p[0] + p[1] + p[2] > 450);
            }
        }
        // A cell of 44 by 72 has 3168 pixels, so its glyph needs more than 264 of ink.
        EXPECT_GT(count, cellWidth * cellHeight / 12) << map.path << " glyph " << g;
        // Light letters on a dark outline: both must be there to read on any background.
        EXPECT_GT(light, count / 6) << map.path << " glyph " << g;
        // With 600 pixels of ink, the light ones must number from 101 to 539; the rest is left to
        // the outline.
        EXPECT_LT(light, count * 9 / 10) << map.path << " glyph " << g;
        // The first and last columns of a cell must be almost clear over the full height, so that
        // no glyph reaches the border with its neighbour.
        for (int y = 0; y < cellHeight; ++y) {
            EXPECT_LT(strip.at(g * cellWidth, y)[3], 64) << map.path << " glyph " << g;
            EXPECT_LT(strip.at(g * cellWidth + cellWidth - 1, y)[3], 64)
                << map.path << " glyph " << g;
        }
        // Compares the whole ink mask with those of the earlier cells, so a strip with one digit
        // drawn twice fails at the second.
        for (const std::vector<bool>& other : inks) {
            EXPECT_NE(other, ink) << map.path << " glyph " << g << " repeats another";
        }
        inks.push_back(ink);
    }
}

// The coin count reads "×10": its map's first cell (picked by "/") holds a multiplication sign,
// which looks the same mirrored left to right, where a slash would lean the other way.
TEST(CoinCountMap, TheCellBeforeZeroIsAMultiplicationSign) {
    Picture strip;
    ASSERT_TRUE(assetfiles::loadPicture(resourcePath("share/digit_bowl_count.png"), strip));
    // The first cell in pixels, matching the 22 by 36 points listed for this strip in the
    // CharacterMap cases.
    const int cellWidth = 44, cellHeight = 72;
    int ink = 0, mirrored = 0;
    for (int y = 0; y < cellHeight; ++y) {
        for (int x = 0; x < cellWidth; ++x) {
            bool here = strip.at(x, y)[3] > 128;
            // Column 0 is paired with 43, 1 with 42 and so on. The loop visits both sides of each
            // pair, so a perfectly symmetric sign ends with mirrored equal to ink.
            bool across = strip.at(cellWidth - 1 - x, y)[3] > 128;
            ink += here;
            mirrored += here && across;
        }
    }
    ASSERT_GT(ink, 0);
    // With 500 pixels of ink, more than 450 must have a partner. The tenth left over allows for
    // small differences at the edges.
    EXPECT_GT(mirrored, ink * 9 / 10) << "the sign's strokes should mirror onto each other";
}

INSTANTIATE_TEST_SUITE_P(Digits, CharacterMap,
                         ::testing::Values(CharMapCase{"share/digit_score.png", 16, 28, 10},
                                           CharMapCase{"share/digit_bowl_count.png", 22, 36, 11},
                                           CharMapCase{"share/digit_left_count.png", 26, 40, 10}));

// --- Bitmap font ----------------------------------------------------------------------------

// The key=value pairs of one line of a text-format bitmap font; quoted values lose their quotes.
std::map<std::string, std::string> fields(const std::string& line) {
    // Starts at the first space, which skips the tag. The line page id=0 file="a.png" gives id as
    // 0 and file as a.png; a line without a space gives an empty map.
    std::map<std::string, std::string> out;
    std::size_t i = line.find(' ');
    while (i != std::string::npos && i < line.size()) {
        while (i < line.size() && line[i] == ' ') {
            ++i;
        }
        std::size_t equals = line.find('=', i);
        // Reached when only trailing spaces, or a word without a value, are left.
        if (equals == std::string::npos) {
            break;
        }
        std::string key = line.substr(i, equals - i);
        std::size_t end;
        std::string value;
        // A quoted value runs to its closing quote, so it may contain spaces, which would end a
        // bare value.
        if (equals + 1 < line.size() && line[equals + 1] == '"') {
            end = line.find('"', equals + 2);
            // Without a closing quote end is npos, and the huge length that follows makes substr
            // take the rest of the line.
            value = line.substr(equals + 2, end - equals - 2);
            // npos has to be kept as it is: adding 1 would wrap it to 0 and start the loop over
            // from the beginning of the line.
            end = end == std::string::npos ? end : end + 1;
        } else {
            end = line.find(' ', equals);
            value = line.substr(equals + 1, end == std::string::npos ? end : end - equals - 1);
        }
        out[key] = value;
        i = end;
    }
    return out;
}

// The lines of a text-format bitmap font, by kind; every char line under its id.
struct BitmapFont {
    // Shows that an info line was met; its fields are not kept.
    bool sawInfo = false;
    std::map<std::string, std::string> common, page;
    // Keyed by the character's code point, in decimal as the file writes it.
    std::map<int, std::map<std::string, std::string>> chars;
    // Starts at -1 so that a file without a chars line cannot match the number of glyphs read, not
    // even when that is 0.
    int declared = -1;
    // Kept apart because a repeated id overwrites its entry in chars and would leave no trace
    // there.
    int repeated = 0;  // char lines whose id came before
};

// Sorts lines by their first word and ignores other kinds. A file that cannot be opened yields an
// empty font, with sawInfo false and no chars.
BitmapFont readBitmapFont(const std::string& path) {
    BitmapFont font;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        // The whole first word is compared, so char and chars stay distinct. A line without a
        // space is its own tag.
        std::string tag = line.substr(0, line.find(' '));
        if (tag == "info") {
            font.sawInfo = true;
        } else if (tag == "common") {
            font.common = fields(line);
        } else if (tag == "page") {
            font.page = fields(line);
        } else if (tag == "chars") {
            // A missing count reads as an empty string, on which std::stoi throws, so a malformed
            // line ends the test with an exception.
            font.declared = std::stoi(fields(line)["count"]);
        } else if (tag == "char") {
            std::map<std::string, std::string> f = fields(line);
            int id = std::stoi(f["id"]);
            // Has to come before the assignment below, after which the id would be present every
            // time.
            font.repeated += font.chars.count(id) ? 1 : 0;
            font.chars[id] = f;
        }
    }
    return font;
}

TEST(ButtonFont, CoversPrintableAsciiOnAnExistingPage) {
    std::string fntPath = resourcePath("passmode_font/font_button.fnt");
    ASSERT_TRUE(std::filesystem::is_regular_file(fntPath)) << fntPath;
    BitmapFont font = readBitmapFont(fntPath);
    EXPECT_EQ(font.repeated, 0);
    EXPECT_TRUE(font.sawInfo);
    // An empty name must stop the test, because the path built from it below would lead to the
    // folder and not to a picture.
    ASSERT_FALSE(font.page["file"].empty());
    EXPECT_EQ(font.page["id"], "0");
    Picture texture;
    ASSERT_TRUE(assetfiles::loadPicture(
        (std::filesystem::path(fntPath).parent_path() / font.page["file"]).string(), texture));
    // Glyph positions are counted in the page size the font declares, so it has to match the real
    // picture.
    EXPECT_EQ(std::stoi(font.common["scaleW"]), texture.width);
    EXPECT_EQ(std::stoi(font.common["scaleH"]), texture.height);
    EXPECT_EQ(font.common["pages"], "1");
    EXPECT_GT(std::stoi(font.common["lineHeight"]), 0);
    EXPECT_EQ(font.declared, static_cast<int>(font.chars.size()));
    // The 95 printable ASCII characters, from the space to the tilde.
    for (int id = 32; id <= 126; ++id) {
        ASSERT_EQ(font.chars.count(id), 1u) << "no char line for " << id;
        std::map<std::string, std::string>& f = font.chars[id];
        int x = std::stoi(f["x"]), y = std::stoi(f["y"]);
        int w = std::stoi(f["width"]), h = std::stoi(f["height"]);
        EXPECT_GT(std::stoi(f["xadvance"]), 0) << id;
        EXPECT_EQ(f["page"], "0") << id;
        // A space draws nothing, so it may have an empty rectangle; its xadvance still has to move
        // the pen.
        if (id != ' ') {
            EXPECT_GT(w, 0) << id;
            EXPECT_GT(h, 0) << id;
        }
        EXPECT_LE(x + w, texture.width) << id;
        EXPECT_LE(y + h, texture.height) << id;
    }
}

// Button titles are localization keys; where a dialog draws them in the button font, a Chinese
// title shows only the characters the font holds.
std::set<std::string> titleKeys(const json_t* value) {
    // Walks arrays and objects recursively and collects the keys under each member called title. A
    // title "a" beside a title object with states on: "b" and off: "c" yields a, b and c. Numbers,
    // strings and null at the top give an empty set, and duplicates merge.
    std::set<std::string> keys;
    if (json_is_array(value)) {
        for (std::size_t i = 0; i < json_array_size(value); ++i) {
            std::set<std::string> more = titleKeys(json_array_get(value, i));
            keys.insert(more.begin(), more.end());
        }
    }
    if (!json_is_object(value)) {
        return keys;
    }
    const char* name;
    json_t* member;
    // Jansson's iteration macro takes a non-const object; the cast is only for that, as the loop
    // changes nothing.
    json_object_foreach(const_cast<json_t*>(value), name, member) {
        // Members with other names are searched further down, while a title is read here and not
        // searched again.
        if (std::string(name) != "title") {
            std::set<std::string> more = titleKeys(member);
            keys.insert(more.begin(), more.end());
        } else if (json_is_string(member)) {
            keys.insert(json_string_value(member));
        } else {
            const char* state;
            json_t* key;
            // A title that is not a string maps button states to keys. Each value has to be a
            // string, because json_string_value returns null for other types.
            json_object_foreach(member, state, key) {
                keys.insert(json_string_value(key));
            }
        }
    }
    return keys;
}

// `"key" = "text";` lines of a texts file, the text as it stands between its quotes.
std::map<std::string, std::string> localizedTexts(const std::string& path) {
    // Keyed by the text between the line's first pair of quotes. If a key comes twice, emplace
    // keeps the first entry.
    std::map<std::string, std::string> texts;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::size_t keyEnd = line.find("\" = \"");
        // Skips blank lines, comments and whatever else does not start with a quote or lacks the
        // separator.
        if (line.empty() || line[0] != '"' || keyEnd == std::string::npos) {
            continue;
        }
        std::size_t textEnd = line.rfind("\";");
        texts.emplace(line.substr(1, keyEnd - 1), line.substr(keyEnd + 4, textEnd - keyEnd - 4));
    }
    return texts;
}

TEST(ButtonFont, HoldsEveryCharacterOfTheChineseButtonTitles) {
    // Gathers the keys from every layout first, so a title used in several dialogs is checked
    // once.
    std::set<std::string> keys;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(resourcePath("ccb"))) {
        if (entry.path().extension() != ".json") {
            continue;
        }
        json_error_t error;
        json_t* document = json_load_file(entry.path().c_str(), 0, &error);
        ASSERT_NE(document, nullptr) << entry.path() << ": " << error.text;
        std::set<std::string> more = titleKeys(document);
        keys.insert(more.begin(), more.end());
        // The set holds its own copies of the strings, so the document can be released here.
        json_decref(document);
    }
    // Without any keys the loop below would have nothing to test and would pass.
    ASSERT_FALSE(keys.empty());
    std::map<std::string, std::string> chinese =
        localizedTexts(resourcePath("share/local/Localized_zh"));
    BitmapFont font = readBitmapFont(resourcePath("passmode_font/font_button.fnt"));
    for (const std::string& key : keys) {
        // Checked before the lookup with [], which would add an empty entry for a key that has no
        // Chinese text.
        ASSERT_EQ(chinese.count(key), 1u) << key;
        // Works on code points rather than UTF-8 bytes, as the font's ids do: U+4E2D is looked up
        // as id 20013.
        for (char32_t c : engine::utf8::decode(chinese[key])) {
            ASSERT_EQ(font.chars.count(static_cast<int>(c)), 1u)
                << "U+" << std::hex << static_cast<unsigned>(c) << " of " << key;
            const std::map<std::string, std::string>& glyph = font.chars[static_cast<int>(c)];
            EXPECT_GT(std::stoi(glyph.at("xadvance")), 0) << key;
            // Each character except the space must have something to draw, not just an entry in
            // the font.
            EXPECT_TRUE(c == ' ' || std::stoi(glyph.at("width")) > 0) << key;
        }
    }
}

// --- Sounds -----------------------------------------------------------------------------------

struct Wave {
    // Header fields as stored in the file; format is the WAV format code, where 1 means plain PCM.
    int channels = 0, rate = 0, bits = 0, format = 0;
    std::vector<std::int16_t> samples;
};

// Joins four bytes, lowest first: 44 AC 00 00 in hex is 0xAC44, or 44100. The top byte is widened
// before its shift because 0x80 or more would not fit a signed int. The caller must make sure that
// at + 3 is inside the vector.
std::uint32_t little32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
           (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// Reads a canonical PCM WAV, checking every length field against the file.
::testing::AssertionResult readWave(const std::string& path, Wave& out) {
    // The canonical layout has 12 bytes of RIFF header, 24 of fmt chunk and 8 of data header, 44
    // in all, so fields can be read at fixed offsets once the size is known. After a failure out
    // may be partly filled.
    std::vector<std::uint8_t> b;
    if (!assetfiles::readBytes(path, b) || b.size() < 44) {
        return ::testing::AssertionFailure() << path << " is missing or too short";
    }
    // Testing WAVE and fmt as one string also rules out another chunk between them, which would
    // shift the offsets used below.
    if (std::string(b.begin(), b.begin() + 4) != "RIFF" ||
        std::string(b.begin() + 8, b.begin() + 16) != "WAVEfmt ") {
        return ::testing::AssertionFailure() << path << " has no RIFF/WAVE/fmt header";
    }
    // The RIFF size leaves out the 8 bytes before it, and 16 is the length of a plain PCM fmt
    // body. A file of 1044 bytes has to store 1036 here and 1000 as its data size.
    if (little32(b, 4) != b.size() - 8 || little32(b, 16) != 16) {
        return ::testing::AssertionFailure() << path << " has wrong chunk sizes";
    }
    out.format = b[20] | (b[21] << 8);
    out.channels = b[22] | (b[23] << 8);
    out.rate = static_cast<int>(little32(b, 24));
    out.bits = b[34] | (b[35] << 8);
    // Mono 16-bit sound at 44100 needs 88200 bytes a second and 2 bytes per sample frame.
    if (little32(b, 28) != static_cast<std::uint32_t>(out.rate * out.channels * out.bits / 8) ||
        (b[32] | (b[33] << 8)) != out.channels * out.bits / 8) {
        return ::testing::AssertionFailure() << path << " has an inconsistent byte rate";
    }
    // The data must run to the end of the file, so a trailing chunk with tags is refused.
    if (std::string(b.begin() + 36, b.begin() + 40) != "data" || little32(b, 40) != b.size() - 44) {
        return ::testing::AssertionFailure() << path << " has a wrong data chunk";
    }
    // Reads signed 16-bit values, low byte first: FF 7F is 32767 and 00 80 is -32768. Channels are
    // not separated.
    for (std::size_t i = 44; i + 1 < b.size(); i += 2) {
        out.samples.push_back(static_cast<std::int16_t>(b[i] | (b[i + 1] << 8)));
    }
    return ::testing::AssertionSuccess();
}

// Returns 0 for no samples. The result can be 32768, since a sample of -32768 is widened to int
// before its sign is dropped.
int peak(const Wave& wave) {
    int loudest = 0;
    for (std::int16_t s : wave.samples) {
        loudest = std::max(loudest, std::abs(static_cast<int>(s)));
    }
    return loudest;
}

TEST(Sounds, EffectsAreShortCleanPcm) {
    for (const char* name : kEffects) {
        Wave wave;
        ASSERT_TRUE(readWave(resourcePath(name), wave));
        EXPECT_EQ(wave.format, 1) << name;
        EXPECT_EQ(wave.channels, 1) << name;
        EXPECT_EQ(wave.bits, 16) << name;
        EXPECT_EQ(wave.rate, 44100) << name;
        // Samples divided by rate is the length in seconds only for one channel, which is checked
        // above. The limits below mean 2206 to 110249 samples at 44100.
        double seconds = static_cast<double>(wave.samples.size()) / wave.rate;
        EXPECT_GT(seconds, 0.05) << name;
        EXPECT_LT(seconds, 2.5) << name;
        EXPECT_GT(peak(wave), 8000) << name << " is nearly silent";
        // Both ends of the range count as clipping: 32767 gives a peak of 32767 and -32768 gives
        // 32768.
        EXPECT_LT(peak(wave), 32767) << name << " clips";
        // Starting and ending at rest is what keeps an effect from clicking.
        EXPECT_LT(std::abs(wave.samples.front()), 300) << name;
        EXPECT_LT(std::abs(wave.samples.back()), 300) << name;
    }
}

// Follows the route of an .mp3 name: the filenames dictionary gives a path relative to the
// resource root, and that file must pass readWave, so the name ends at a WAV.
TEST(Sounds, EveryMp3NameLeadsThroughTheLookupTableToAPlayableFile) {
    tinyxml2::XMLDocument document;
    const tinyxml2::XMLElement* root =
        assetfiles::plistRoot(document, resourcePath("fileLookup.plist"));
    ASSERT_NE(root, nullptr);
    const tinyxml2::XMLElement* names = assetfiles::dictValue(root, "filenames");
    ASSERT_NE(names, nullptr);
    const tinyxml2::XMLElement* version =
        assetfiles::dictValue(assetfiles::dictValue(root, "metadata"), "version");
    ASSERT_NE(version, nullptr);
    EXPECT_STREQ(version->GetText(), "1");
    for (const char* requested : kMp3Names) {
        const tinyxml2::XMLElement* target = assetfiles::dictValue(names, requested);
        ASSERT_NE(target, nullptr) << requested;
        Wave wave;
        ASSERT_TRUE(readWave(resourcePath(target->GetText()), wave)) << requested;
        EXPECT_GT(peak(wave), 8000) << requested;
    }
}

TEST(Sounds, MusicLoopsSeamlesslyForFifteenToThirtySeconds) {
    // Music may use half the sample rate of the effects and has to be louder, with a peak above
    // 16000 instead of 8000.
    for (const char* name : {"sounds/bg1.wav", "sounds/bg2.wav"}) {
        Wave wave;
        ASSERT_TRUE(readWave(resourcePath(name), wave));
        EXPECT_EQ(wave.channels, 1) << name;
        EXPECT_TRUE(wave.rate == 22050 || wave.rate == 44100) << name;
        double seconds = static_cast<double>(wave.samples.size()) / wave.rate;
        EXPECT_GE(seconds, 15) << name;
        EXPECT_LE(seconds, 30) << name;
        EXPECT_GT(peak(wave), 16000) << name;
        // Across the loop point the wave goes on as smoothly as anywhere inside it.
        int seam = std::abs(wave.samples.front() - wave.samples.back());
        // The largest jump between neighbouring samples sets the limit. If the track ends at 1200
        // and starts at 900, the seam is 300, and some step inside must be at least that large.
        int largestStep = 0;
        for (std::size_t i = 1; i < wave.samples.size(); ++i) {
            largestStep = std::max(largestStep, std::abs(wave.samples[i] - wave.samples[i - 1]));
        }
        EXPECT_LE(seam, largestStep) << name;
    }
    // The two tracks must not be the same file under two names.
    std::vector<std::uint8_t> first, second;
    ASSERT_TRUE(assetfiles::readBytes(resourcePath("sounds/bg1.wav"), first));
    ASSERT_TRUE(assetfiles::readBytes(resourcePath("sounds/bg2.wav"), second));
    EXPECT_NE(first, second);
}

// --- Fonts ------------------------------------------------------------------------------------

TEST(Fonts, BundledFontsAreTheSystemFiles) {
    // Each bundled font is paired with the path of the installed one, so the test needs these
    // fonts on the machine it runs on. An installed font with other bytes fails it too.
    const std::pair<const char*, const char*> fonts[] = {
        {"fonts/DejaVuSans.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
        {"fonts/DejaVuSans-Bold.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"},
        {"fonts/wqy-microhei.ttc", "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"},
    };
    for (const auto& font : fonts) {
        std::vector<std::uint8_t> bundled, system;
        ASSERT_TRUE(assetfiles::readBytes(resourcePath(font.first), bundled)) << font.first;
        ASSERT_TRUE(assetfiles::readBytes(font.second, system)) << font.second;
        EXPECT_TRUE(bundled == system) << font.first;
    }
}

}  // namespace
