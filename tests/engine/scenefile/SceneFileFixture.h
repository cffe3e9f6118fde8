/*
 * Provides what scene file tests share: a recording dialog, a second owner, a loader for the
 * dialog and a fixture that prepares files and fonts. During loading the reader asks the dialog to
 * resolve selectors and take members; the dialog logs each request before deciding, so refusals
 * show up as well. Handlers it returns write to separate lists when they are later invoked. The
 * fixture draws its pictures and bitmap font into a scratch folder, then points the shared file
 * lookup at it. Teardown has to undo those settings, since they belong to engine-wide objects.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/files/FileUtils.h"
#include "engine/files/ScratchFolder.h"
#include "engine/labels/BMFontConfiguration.h"
#include "engine/labels/Label.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/FontRasterizer.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scenefile/AnimationManagerDelegate.h"
#include "engine/scenefile/LayerLoader.h"
#include "engine/scenefile/MemberAssigner.h"
#include "engine/scenefile/NodeLoaderLibrary.h"
#include "engine/scenefile/NodeLoaderListener.h"
#include "engine/scenefile/SceneReader.h"
#include "engine/scenefile/SelectorResolver.h"
#include "engine/sdl/SdlFontRasterizer.h"
#include "engine/sdl/SdlImageCodec.h"
#include "engine/sprites/Sprite.h"
#include "engine/widgets/ControlButton.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItemImage.h"
#include "engine/widgets/Scale9Sprite.h"
#include "engine/widgets/ScrollView.h"
#include "support/HeadlessEngineTest.h"

namespace scenefiletest {

// As a plain function per type it can be stored as a pointer in the table below. A null node
// matches no kind.
template <typename Kind>
bool isKind(engine::Node* node) {
    return dynamic_cast<Kind*>(node) != nullptr;
}

// The kind of a node as a dialog would check it before binding it.
inline std::string kindOf(engine::Node* node) {
    // The first match wins, so a kind that derives from another in this list has to stand before
    // it. Whatever matches nothing, a plain layer for example, is reported as "node".
    const std::pair<bool (*)(engine::Node*), const char*> kinds[] = {
        {isKind<engine::ControlButton>, "button"},    {isKind<engine::ParticleSystem>, "particles"},
        {isKind<engine::ScrollView>, "scroll view"},  {isKind<engine::Label>, "label"},
        {isKind<engine::MenuItemImage>, "menu item"}, {isKind<engine::Menu>, "menu"},
        {isKind<engine::LayerColor>, "colour layer"}, {isKind<engine::Sprite>, "sprite"},
        {isKind<engine::Scale9Sprite>, "nine-slice"},
    };
    for (const auto& [matches, name] : kinds) {
        if (matches(node)) {
            return name;
        }
    }
    return "node";
}

// A dialog built the way the game's are: it takes the members it knows (of the kind it expects),
// resolves its selectors by name and writes down every call in order.
class TestDialog : public engine::Layer,
                   public engine::SelectorResolver,
                   public engine::MemberAssigner,
                   public engine::NodeLoaderListener,
                   public engine::AnimationManagerDelegate {
public:
    static TestDialog* create() { return engine::createAutoreleased<TestDialog>(); }

    std::function<void(engine::Ref*)> onResolveMenuItemSelector(engine::Ref* target,
                                                                const std::string& name) override {
        // Logged before any check, so a selector that is refused or aimed at another target still
        // leaves a trace.
        events.push_back("menu selector " + name + (target == this ? "" : " (not mine)"));
        if (target != this) {
            // A null result becomes an empty function, which tells the caller that this dialog has
            // no handler for the name.
            return nullptr;
        }
        if (name == "onItemClicked" || name == "onCloseClicked") {
            return [this, name](engine::Ref* sender) {
                // The sender's tag tells apart items that share one selector: an item with tag 3
                // gives "onItemClicked 3". The static cast relies on the sender being a node.
                clicks.push_back(name + " " +
                                 std::to_string(static_cast<engine::Node*>(sender)->getTag()));
            };
        }
        return nullptr;
    }

    std::function<void(engine::Ref*, engine::ControlEvent)> onResolveControlSelector(
        engine::Ref* target, const std::string& name) override {
        events.push_back("control selector " + name + (target == this ? "" : " (not mine)"));
        if (target != this || name != "onButtonClicked") {
            return nullptr;
        }
        // The event is spelled out only for a release inside the button; other events leave the
        // bare name and tag.
        return [this, name](engine::Ref* sender, engine::ControlEvent event) {
            clicks.push_back(name + " " +
                             std::to_string(static_cast<engine::Node*>(sender)->getTag()) +
                             (event == engine::ControlEvent::TouchUpInside ? " up inside" : ""));
        };
    }

    std::function<void(engine::Node*)> onResolveCallFuncSelector(engine::Ref* target,
                                                                 const std::string& name) override {
        events.push_back("callback selector " + name);
        if (target != this || name != "onHalfShown") {
            return nullptr;
        }
        // The handler receives the root the timeline plays on and notes when that is not this
        // dialog.
        return [this](engine::Node* root) {
            calls.push_back(root == this ? "onHalfShown" : "onHalfShown on another node");
        };
    }

    // Returns true only when the target is this dialog, the name is known and the kind fits. A
    // sprite offered as "panel" is logged as "member panel: sprite", refused, and leaves the
    // members map untouched.
    bool onAssignMember(engine::Ref* target, const std::string& memberName,
                        engine::Node* node) override {
        events.push_back("member " + memberName + ": " + kindOf(node));
        if (target != this) {
            return false;
        }
        // The kinds this class expects; anything else is the wrong kind.
        const std::pair<const char*, const char*> expected[] = {
            {"panel", "colour layer"}, {"title", "label"},         {"score", "label"},
            {"icon", "sprite"},        {"frame", "nine-slice"},    {"menu", "menu"},
            {"okItem", "menu item"},   {"closeItem", "menu item"}, {"okButton", "button"},
            {"sparkle", "particles"},  {"list", "scroll view"},    {"row", "node"},
        };
        for (const auto& [name, kind] : expected) {
            if (memberName == name) {
                // kindOf returns a std::string, so this compares the text and not two pointers.
                if (kindOf(node) != kind) {
                    return false;
                }
                // Stored without a reference: the pointer is good only while the node stays in the
                // dialog's tree. A second node with the same name replaces the first.
                members[memberName] = node;
                return true;
            }
        }
        return false;
    }

    void onNodeLoaded(engine::Node* node, engine::NodeLoader*) override {
        events.push_back(node == this ? "loaded" : "loaded another node");
    }

    void completedAnimationSequenceNamed(const std::string& name) override {
        // The name is recorded before the hook runs, so the list keeps its order even if the hook
        // starts another timeline.
        completed.push_back(name);
        if (onCompleted) {
            onCompleted(name);
        }
    }

    // What happened during loading, in order: selectors, members and loaded nodes.
    std::vector<std::string> events;
    // Filled when a resolved menu or button handler is invoked, not when it is resolved.
    std::vector<std::string> clicks;
    // Timeline callbacks that fired.
    std::vector<std::string> calls;
    std::vector<std::string> completed;
    // Optional hook for a test that wants to act from inside the completion call; left empty, it
    // is skipped.
    std::function<void(const std::string&)> onCompleted;
    std::map<std::string, engine::Node*> members;
};

class TestDialogLoader : public engine::LayerLoader {
protected:
    // Only the creation step is replaced, so the rest of the loading is what LayerLoader does for
    // a layer.
    engine::Node* createNode(engine::Node*, engine::SceneReader&) override {
        return TestDialog::create();
    }
};

// An owner that is not the root, taking one member of its own.
class TestOwner : public engine::Ref, public engine::MemberAssigner {
public:
    TestOwner() = default;
    bool onAssignMember(engine::Ref* target, const std::string& memberName,
                        engine::Node* node) override {
        // Refuses whatever is not its own "coins", so a test can see which owner a member was
        // offered to.
        if (target != this || memberName != "coins") {
            return false;
        }
        coins = node;
        return true;
    }
    // Not retained; it stays null until a matching member is assigned.
    engine::Node* coins = nullptr;
};

// Scene files come from tests/fixtures/scenefile; the pictures and the bitmap font they use are
// drawn into a scratch folder that is searched after the fixture root.
class SceneFileTest : public testsupport::HeadlessEngineTest {
protected:
    // The engine comes up first, then the codec, which writePicture needs to save a PNG. The
    // lookup settings come last, once the files they should find exist.
    void SetUp() override {
        HeadlessEngineTest::SetUp();
        engine::sdl::installImageCodec();
        // The engine is given the address of a fixture member, so TearDown has to clear it before
        // the fixture is destroyed.
        engine::FontRasterizer::setInstance(&rasterizer);
        linkFonts();
        writePicture("icon.png", 20, 10, {255, 0, 0, 255});
        writePicture("digits.png", 80, 12, {255, 255, 255, 255});
        writeFont();
        files.setResourceRoot(std::string(JELLYRUN_TEST_FIXTURES) + "/scenefile");
        files.setSearchPaths({"", scratch.path()});
        files.setFilenameLookupDictionary({});
    }
    // Each test draws files of the same names into its own folder. Cached fonts and textures would
    // otherwise carry over from one test to the next, and the shared file settings would point at
    // a folder of a finished test.
    void TearDown() override {
        HeadlessEngineTest::TearDown();
        engine::BMFontConfiguration::purgeCache();
        engine::TextureCache::getInstance().removeAllTextures();
        engine::FontRasterizer::setInstance(nullptr);
        files.setResourceRoot("");
        files.setSearchPaths({""});
        files.setFilenameLookupDictionary({});
    }

    void writePicture(const std::string& name, int width, int height, engine::Color4B colour) {
        // Four bytes a pixel in red, green, blue, alpha order: a 20 by 10 picture takes 800 bytes.
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height) * 4);
        for (std::size_t i = 0; i < pixels.size(); i += 4) {
            pixels[i] = colour.r;
            pixels[i + 1] = colour.g;
            pixels[i + 2] = colour.b;
            pixels[i + 3] = colour.a;
        }
        // A fatal assertion needs a function returning void, and it leaves only this helper; SetUp
        // carries on after it.
        ASSERT_TRUE(engine::Image(width, height, pixels).saveToPng(scratch.file(name)));
    }

    // The bundled fonts the system font names stand for, from the build's assets when there.
    void linkFonts() {
        // The link below cannot be made until its parent folder exists.
        std::filesystem::create_directories(scratch.file("fonts"));
        std::string source = JELLYRUN_RESOURCE_DIR "/fonts/DejaVuSans.ttf";
        // Falls back to the system's copy when the build has put no font among its assets.
        if (!std::filesystem::exists(source)) {
            source = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
        }
        std::filesystem::create_symlink(source, scratch.file("fonts/DejaVuSans.ttf"));
    }

    void writeFont() {
        std::string text =
            "info face=\"digits\" size=12\n"
            "common lineHeight=12 base=10 scaleW=80 scaleH=12 pages=1\n"
            "page id=0 file=\"digits.png\"\n"
            "chars count=10\n";
        // Ten cells of 8 pixels fill the 80 pixel picture exactly. Adding to '0' gives an int, so
        // the code is written as a number: digit 3 becomes id=51 at x=24.
        for (int digit = 0; digit < 10; ++digit) {
            text += "char id=" + std::to_string('0' + digit) + " x=" + std::to_string(digit * 8) +
                    " y=0 width=8 height=12 xoffset=0 yoffset=0 xadvance=8 page=0\n";
        }
        ASSERT_TRUE(files.writeStringToFile(text, scratch.file("digits.fnt")));
    }

    // A library as the game makes one: the engine's classes plus the one class of the file.
    engine::NodeLoaderLibrary* makeLibrary() {
        engine::NodeLoaderLibrary* library =
            engine::NodeLoaderLibrary::newDefaultNodeLoaderLibrary();
        // Registered under the class name the scene files use for their root, so reading such a
        // file yields a TestDialog.
        auto* loader = new TestDialogLoader();
        library->registerNodeLoader("TestDialog", loader);
        // Gives up the reference that came with new, leaving the library to hold the loader.
        loader->release();
        return library;
    }

    // A new fixture object is made for each test, so each one writes into a folder of its own.
    ScratchFolder scratch;
    engine::sdl::SdlFontRasterizer rasterizer;
    // One instance for the whole process, which is why its settings outlast the fixture unless
    // they are reset.
    engine::FileUtils& files = engine::FileUtils::getInstance();
};

}  // namespace scenefiletest
