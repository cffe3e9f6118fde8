/*
 * Feeds broken files to the readers for property lists, sprite sheets, bitmap fonts, character
 * maps, particles, tiled maps and scene files. Most tests hand check() a table of inputs and a
 * small function that loads one file, adds what it built to the running scene and tells whether
 * the reader accepted it. check() then draws a frame, so damage that loading alone would not show
 * has a chance to surface. The caches in use are shared by the whole process, so they are emptied
 * between tests and, where names repeat, between files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/files/PropertyList.h"
#include "engine/files/ScratchFolder.h"
#include "engine/labels/BMFontConfiguration.h"
#include "engine/labels/Label.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Image.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scenefile/LayerLoader.h"
#include "engine/scenefile/NodeLoaderLibrary.h"
#include "engine/scenefile/SceneReader.h"
#include "engine/sdl/SdlImageCodec.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/tilemap/TMXMapInfo.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "support/HeadlessEngineTest.h"
#include "support/LogCapture.h"

namespace {

using engine::FileUtils;

// What a reader must make of an input: load it quietly (the well-formed control file, or a fault
// the reader soundly repairs, such as a glyph clamped to its page), refuse it, or load it without
// the broken part and say so.
enum class Outcome { Loads, Refused, LoadsWithout };

// One input for a reader: the file (under tests/fixtures/malformed/<reader>/), the outcome and a
// piece of the error line it must log.
struct Input {
    // Relative to the reader's own folder; check() puts the folder in front.
    const char* file;
    // Compared as a substring of the captured log. It is ignored for Loads, where the log must be
    // empty.
    const char* error;
    // Refusal is the default, so a table row with only a file and an error expects the reader to
    // reject the file.
    Outcome outcome = Outcome::Refused;
};

// Every reader gets a set of broken files: truncated, of the wrong types, too large, with bad
// base64 or bad compressed data. Each must be refused with an error line and nothing drawn from
// it may crash; the sanitizer build turns any memory or arithmetic fault into a failure. The
// fixtures are copied to a scratch root beside a real 16 x 16 picture "pic.png".
class MalformedInputTest : public testsupport::HeadlessEngineTest {
protected:
    void SetUp() override {
        HeadlessEngineTest::SetUp();
        // Pictures are decoded through this codec, so it has to be in place before any reader asks
        // for a texture.
        engine::sdl::installImageCodec();
        std::filesystem::copy(std::string(JELLYRUN_TEST_FIXTURES) + "/malformed", scratch.path(),
                              std::filesystem::copy_options::recursive);
        // 16 x 16 pixels of four bytes, all 255: an opaque white picture.
        std::vector<std::uint8_t> pixels(16 * 16 * 4, 255);
        // The "plist" folder gets no picture because its test only parses text.
        for (const char* folder : {"spritesheet", "bmfont", "particles", "tmx", "scenefile"}) {
            ASSERT_TRUE(engine::Image(16, 16, pixels)
                            .saveToPng(scratch.file(std::string(folder) + "/pic.png")));
        }
        // The scratch folder becomes the root, so a name such as "tmx/pic.png" finds the copied
        // fixture or the picture just written.
        files.setResourceRoot(scratch.path());
        files.setSearchPaths({""});
        scene = driver.runScene();
    }
    void TearDown() override {
        HeadlessEngineTest::TearDown();
        // These caches outlive the fixture. Frames, fonts or textures left in them would let a
        // later test succeed without reading its own files, after the scratch folder they came
        // from is gone.
        engine::SpriteFrameCache::getInstance().removeSpriteFrames();
        engine::BMFontConfiguration::purgeCache();
        engine::TextureCache::getInstance().removeAllTextures();
        files.setResourceRoot("");
    }

    // Feeds each input to `read` (answering whether the reader accepted it) with stderr
    // captured, and draws what was added to the scene.
    void check(const char* folder, const std::vector<Input>& inputs,
               const std::function<bool(const std::string& file)>& read) {
        for (const Input& input : inputs) {
            std::string file = std::string(folder) + "/" + input.file;
            SCOPED_TRACE(file);
            // Each input gets its own capture, so an error from one file cannot satisfy the check
            // for the next.
            testsupport::LogCapture capture;
            bool accepted = read(file);
            // Drawing happens before the errors are taken, so a message logged while drawing
            // counts too and fails an input that should load quietly.
            draw();
            std::string errors = capture.takeErrors();
            // LoadsWithout counts as accepted, just like Loads; the two differ in the log, where
            // the first must name what was dropped.
            EXPECT_EQ(accepted, input.outcome != Outcome::Refused);
            if (input.outcome == Outcome::Loads) {
                EXPECT_EQ(errors, "");
            } else {
                EXPECT_NE(errors.find(input.error), std::string::npos) << errors;
            }
            // Empties the scene so that the next input is drawn alone.
            scene->removeAllChildren();
        }
    }

    // Renders whatever the readers have put in the scene. The pixels are not compared; what
    // matters is that drawing finishes and what it logs.
    void draw() {
        frame.setFrameSize(640, 960);
        frame.setViewport(engine::Director::getInstance().getViewport(), 2, 2);
        engine::Director::getInstance().drawScene(frame);
    }

    // Declared first and so destroyed last, which keeps the folder in place while the other
    // members go.
    ScratchFolder scratch;
    FileUtils& files = FileUtils::getInstance();
    engine::Scene* scene = nullptr;
    engine::SoftwareRenderer frame;
};

TEST_F(MalformedInputTest, PropertyListReader) {
    check("plist",
          {
              {"valid.plist", "", Outcome::Loads},
              {"truncated.plist", "property list"},
              {"empty.plist", "property list"},
              {"not-xml.plist", "property list"},
              {"no-plist-element.plist", "property list"},
              {"key-without-value.plist", "property list"},
              {"value-without-key.plist", "property list"},
              {"unknown-element.plist", "property list"},
              {"bad-integer.plist", "property list"},
              {"huge-integer.plist", "property list"},
              {"bad-real.plist", "property list"},
              {"bad-base64.plist", "property list"},
              {"deep-nesting.plist", "property list"},
              {"two-roots.plist", "property list"},
          },
          [this](const std::string& file) {
              // The file is loaded as plain text and given to the parser directly, so a null Value
              // can only mean that the parser refused it. The file name is passed along for use in
              // the error.
              std::string text = files.getStringFromFile(file);
              return !engine::PropertyList::parse(text.data(), text.size(), file).isNull();
          });
}

TEST_F(MalformedInputTest, SpriteSheetReader) {
    // A sheet that loads must hold only sound frames; each is shown and drawn.
    check("spritesheet",
          {
              {"valid.plist", "", Outcome::Loads},
              {"truncated.plist", "SpriteFrameCache"},
              {"no-frames.plist", "no \"frames\""},
              {"frames-not-a-dictionary.plist", "no \"frames\""},
              {"unknown-format.plist", "format 9"},
              {"missing-texture.plist", "nowhere.png"},
              {"texture-not-a-picture.plist", "notapicture.png"},
              {"bad-rect.plist", "a.png"},
              {"huge-rect.plist", "a.png"},
              {"rect-outside-texture.plist", "a.png"},
              {"negative-rect.plist", "a.png"},
              {"nan-rect.plist", "a.png"},
              {"frame-not-a-dictionary.plist", "a.png"},
          },
          [this](const std::string& file) {
              engine::SpriteFrameCache& cache = engine::SpriteFrameCache::getInstance();
              // Every sheet uses the same frame names, so a frame left by the previous file would
              // make a broken one look loaded.
              cache.removeSpriteFrames();
              bool loaded = cache.addSpriteFramesWithFile(file);
              // A sheet can lose "a.png" and still hold a sound "b.png", so each frame that is
              // present gets drawn.
              for (const char* name : {"a.png", "b.png"}) {
                  if (cache.hasSpriteFrame(name)) {
                      scene->addChild(engine::Sprite::createWithSpriteFrameName(name));
                  }
              }
              // In the rect cases the fault lies in frame "a.png", so a sheet that loads but
              // leaves that frame out counts as refused here.
              return loaded && cache.hasSpriteFrame("a.png");
          });
}

TEST_F(MalformedInputTest, BitmapFontReader) {
    check("bmfont",
          {
              {"valid.fnt", "", Outcome::Loads},
              {"truncated.fnt", "BMFontConfiguration"},
              {"empty.fnt", "BMFontConfiguration"},
              {"no-common.fnt", "common"},
              {"no-page.fnt", "page"},
              {"missing-page-picture.fnt", "nowhere.png"},
              {"zero-line-height.fnt", "lineHeight"},
              {"page-id-out-of-range.fnt", "page"},
              {"char-on-missing-page.fnt", "page 7", Outcome::LoadsWithout},
              {"huge-glyph.fnt", "", Outcome::Loads},
              {"glyph-outside-page.fnt", "", Outcome::Loads},
              {"huge-numbers.fnt", "beyond 65536 pixels", Outcome::LoadsWithout},
              {"not-numbers.fnt", "BMFontConfiguration"},
              // Numbers that are no numbers fall back to the defaults.
              {"nan-numbers.fnt", "", Outcome::Loads},
              {"binary-garbage.fnt", "BMFontConfiguration"},
          },
          [this](const std::string& file) {
              // Clears configurations kept from earlier files, so that each font is read from its
              // file.
              engine::BMFontConfiguration::purgeCache();
              // The text uses two glyphs, each twice, so a glyph with bad numbers is laid out and
              // drawn beside another. A null label means that the font was refused.
              engine::Label* label = engine::Label::createWithBMFont(file, "ABBA");
              if (label != nullptr) {
                  scene->addChild(label);
              }
              return label != nullptr;
          });
}

TEST_F(MalformedInputTest, CharacterMapReader) {
    // Character maps have no description file; the faults lie in the picture and the numbers
    // passed with it, so this test has its own table and loop. An empty `error` marks the one row
    // that must succeed.
    struct CharMap {
        const char* picture;
        int itemWidth;
        int itemHeight;
        int startChar;
        const char* error;
    };
    const CharMap cases[] = {
        {"tmx/pic.png", 4, 4, '0', ""},
        {"tmx/nowhere.png", 4, 4, '0', "nowhere.png"},
        {"spritesheet/notapicture.png", 4, 4, '0', "notapicture.png"},
        {"tmx/pic.png", 0, 4, '0', "Label"},
        {"tmx/pic.png", 4, -4, '0', "Label"},
        {"tmx/pic.png", 100000, 4, '0', "do not fit"},
        {"tmx/pic.png", 4, 4, -70000, "no character"},
        {"tmx/pic.png", 4, 4, 0x7fffffff, "no character"},
    };
    // In the control row, cells of 4 x 4 cut the 16 x 16 picture into 16 characters starting at
    // '0', enough for "0123". A start of -70000 leaves all 16 codes below zero, and with
    // 0x7fffffff adding a cell index would overflow an int.
    for (const CharMap& c : cases) {
        SCOPED_TRACE(testing::Message() << c.picture << " " << c.itemWidth << "x" << c.itemHeight
                                        << " from " << c.startChar);
        testsupport::LogCapture capture;
        // The bytes ff and fe never occur in valid UTF-8, so even the control row has to cope with
        // malformed text.
        engine::Label* label = engine::Label::createWithCharMap(
            "0123\xff\xfe", c.picture, c.itemWidth, c.itemHeight, c.startChar);
        if (label != nullptr) {
            scene->addChild(label);
        }
        draw();
        std::string errors = capture.takeErrors();
        bool control = c.error[0] == '\0';
        EXPECT_EQ(label != nullptr, control);
        if (!control) {
            EXPECT_NE(errors.find(c.error), std::string::npos) << errors;
        }
        scene->removeAllChildren();
    }
}

TEST_F(MalformedInputTest, ParticleReader) {
    check("particles",
          {
              {"valid.plist", "", Outcome::Loads},
              {"truncated.plist", "property list"},
              {"root-is-array.plist", "ParticleSystem"},
              {"no-particles.plist", "ParticleSystem"},
              {"negative-particles.plist", "ParticleSystem"},
              {"nan-particles.plist", "not a finite number"},
              {"infinite-life.plist", "not a finite number"},
              {"wrong-types.plist", "ParticleSystem"},
              {"missing-texture.plist", "nowhere.png"},
              {"bad-base64-texture.plist", "textureImageData"},
              {"bad-gzip-texture.plist", "textureImageData"},
              {"not-a-picture-texture.plist", "not a picture"},
              {"gzip-bomb-texture.plist", "textureImageData"},
          },
          [this](const std::string& file) {
              engine::ParticleSystem* system = engine::ParticleSystem::create(file);
              if (system != nullptr) {
                  scene->addChild(system);
                  // Ten frames let the system emit and move particles before check() draws it, so
                  // bad numbers in the configuration get used and not just stored.
                  driver.stepFrames(10);
              }
              return system != nullptr;
          });
}

TEST_F(MalformedInputTest, ParticleCountIsCappedNotTrusted) {
    // A negative count is refused, but a huge one loads and is lowered to at most 100000, which
    // bounds the memory and the work for each frame.
    engine::ParticleSystem* system =
        engine::ParticleSystem::create("particles/huge-particles.plist");
    ASSERT_NE(system, nullptr);
    EXPECT_LE(system->getConfig().totalParticles, 100000);
}

TEST_F(MalformedInputTest, TiledMapReader) {
    // The expected sizes agree with each other: the small maps have 6 tiles and a tile takes 4
    // bytes, so a layer needs 24 bytes and 20 bytes are one tile short. Compressed data is refused
    // once it yields more than the layer's tiles, so a tiny file cannot unpack without limit. Tile
    // counts have two limits, 1000000 in the size check and 4000000 for the layers together.
    check("tmx",
          {
              {"valid.tmx", "", Outcome::Loads},
              {"truncated.tmx", "not well-formed XML"},
              {"not-a-map.tmx", "not <map>"},
              {"huge-size.tmx", "more than 1000000"},
              {"zero-size.tmx", "width=\"0\""},
              {"negative-size.tmx", "width=\"-3\""},
              {"size-not-a-number.tmx", "width=\"three\""},
              {"huge-tiles.tmx", "tilewidth=\"99999999\""},
              {"isometric.tmx", "orientation 'isometric'"},
              {"infinite.tmx", "infinite maps"},
              {"csv-too-few.tmx", "5 tiles, expected 6"},
              {"csv-too-many.tmx", "more than 6 tiles"},
              {"csv-not-numbers.tmx", "'x,4,1,2' where a GID should be"},
              {"csv-negative.tmx", "'-3,4,1,2' where a GID should be"},
              {"csv-gid-too-big.tmx", "above 32 bits"},
              {"base64-bad.tmx", "not valid base64"},
              {"base64-short.tmx", "holds 20 bytes, expected 24"},
              {"base64-bad-padding.tmx", "not valid base64"},
              {"zlib-bad.tmx", "corrupt compressed data"},
              {"zlib-truncated.tmx", "truncated compressed data"},
              {"zlib-too-much.tmx", "more than the layer's tiles"},
              {"zlib-bomb.tmx", "more than the layer's tiles"},
              {"gzip-bad-header.tmx", "corrupt compressed data"},
              {"gzip-garbage-after.tmx", "after the end"},
              {"zstd.tmx", "'zstd' is not supported"},
              {"unknown-encoding.tmx", "encoding 'hex'"},
              {"no-data.tmx", "no <data>"},
              {"missing-tileset-file.tmx", "'tmx/nowhere.tsx' not found"},
              {"tileset-refers-on.tmx", "refers to another tileset"},
              {"tileset-zero-tiles.tmx", "tilewidth=\"0\""},
              {"tileset-no-firstgid.tmx", "without firstgid"},
              {"tile-id-out-of-range.tmx", "tile id 7"},
              {"property-bad-int.tmx", "not an integer: 'red'"},
              {"opacity-out-of-range.tmx", "opacity '7'"},
              {"deep-nesting.tmx", "not well-formed XML"},
              {"layers-too-many-tiles.tmx", "more than 4000000 tiles together"},
          },
          [this](const std::string& file) {
              engine::TMXMapInfo info;
              bool read = info.initWithFile(file);
              // The map reads the file a second time, so it is created only after the first read
              // has succeeded. The verdict comes from that first read alone; the map is there to
              // be drawn.
              if (engine::TMXTiledMap* map = read ? engine::TMXTiledMap::create(file) : nullptr) {
                  scene->addChild(map);
              }
              return read;
          });
}

// A plain layer that serves as the root class of the scene files, created by the loader below.
class MalformedRoot : public engine::Layer {
public:
    static MalformedRoot* create() { return engine::createAutoreleased<MalformedRoot>(); }
};

class MalformedRootLoader : public engine::LayerLoader {
protected:
    // Only the creation of the node is replaced; reading its properties is left to LayerLoader.
    // Parent and reader are not needed to make an empty layer.
    engine::Node* createNode(engine::Node*, engine::SceneReader&) override {
        return MalformedRoot::create();
    }
};

TEST_F(MalformedInputTest, SceneFileReader) {
    // Many of the expected errors carry the path of the faulty node, such as root/[0] for the
    // first child, so these rows also check that a message points at the right place in the file.
    check("scenefile",
          {
              {"valid.json", "", Outcome::Loads},
              {"truncated.json", "syntax error"},
              {"empty.json", "syntax error"},
              {"not-json.json", "syntax error"},
              {"root-is-array.json", "not a JSON object"},
              {"root-not-an-object.json", "root: a node is an object, found a string"},
              {"class-not-a-string.json", "'class': expected a string, found a number"},
              {"children-not-an-array.json", "'children' must be an array"},
              {"child-not-an-object.json", "root/[0]: a node is an object"},
              {"position-wrong-type.json", "'position': expected a pair, found a string"},
              {"position-bad-percent.json", "'half%' is not a percentage"},
              {"position-bad-corner.json", "unknown corner 'middle'"},
              {"huge-number.json", "'rotation': number out of range"},
              {"huge-integer.json", "too big integer"},
              {"opacity-out-of-range.json", "'opacity': must be from 0 to 255"},
              {"negative-size.json", "a size cannot be negative"},
              {"duplicate-key.json", "duplicate object key"},
              {"bad-utf8.json", "syntax error"},
              {"deep-nesting.json", "syntax error"},
              {"font-size-zero.json", "'fontSize': must be above 0"},
              {"charmap-zero-cells.json", "'itemWidth': must be from 1"},
              {"timeline-negative-time.json", "times are from 0 to 3600 seconds"},
              {"timeline-huge-time.json", "keyframes[0]: number out of range"},
              {"timeline-unknown-property.json", "'property' is one of"},
              {"timeline-next-unknown.json", "'next' names no timeline: 'nowhere'"},
              {"timeline-two-autoplay.json", "more than one timeline"},
              {"timeline-duplicate-name.json", "two timelines are named 'a'"},
              {"timeline-bad-easing.json", "unknown easing 'wobble'"},
              {"scrollview-bad-container.json", "root/ScrollView[0]/container: unknown node class"},
              {"button-bad-state.json", "'title.normal': expected a string, found a number"},
          },
          [this](const std::string& file) {
              engine::NodeLoaderLibrary* library =
                  engine::NodeLoaderLibrary::newDefaultNodeLoaderLibrary();
              // The object made by new starts with a reference of its own. Releasing it once the
              // RefPtr has taken hold leaves the RefPtr as the owner, so the loader is not leaked.
              engine::RefPtr<engine::NodeLoader> loader(new MalformedRootLoader());
              loader->release();
              // "Root" is this test's own class, so it has to be registered before the reader
              // meets it in a file. Library, loader and reader are made anew for each file, so
              // nothing carries over from a failed read.
              library->registerNodeLoader("Root", loader.get());
              engine::RefPtr<engine::SceneReader> reader(engine::SceneReader::create(library));
              engine::Node* root = reader->readNodeGraphFromFile(file, nullptr);
              if (root != nullptr) {
                  scene->addChild(root);
                  // Running 40 frames before the draw gives timelines that start by themselves
                  // time to change the nodes.
                  driver.stepFrames(40);
              }
              return root != nullptr;
          });
}

}  // namespace
