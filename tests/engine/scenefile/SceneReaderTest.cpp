#include <gtest/gtest.h>

#include "SceneFileFixture.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"

namespace scenefiletest {
namespace {

using engine::Node;
using engine::RefPtr;
using engine::SceneReader;
using engine::Vec2;

class SceneReaderTest : public SceneFileTest {
protected:
    // Reads a file the way the game's dialogs do and keeps the reader's animation manager.
    TestDialog* load(const std::string& file, engine::Ref* owner = nullptr) {
        RefPtr<SceneReader> reader(SceneReader::create(makeLibrary()));
        Node* root = reader->readNodeGraphFromFile(file, owner);
        manager = reader->getAnimationManager();
        return dynamic_cast<TestDialog*>(root);
    }

    RefPtr<engine::AnimationManager> manager;
};

TEST_F(SceneReaderTest, RootIsMadeByTheRegisteredLoaderAndEveryBindingComesBeforeLoaded) {
    RefPtr<TestOwner> owner(new TestOwner());
    owner->release();
    TestDialog* dialog = load("Dialog.ccbi", owner.get());
    ASSERT_NE(dialog, nullptr);
    // Members after their subtree, selectors while their item is read, the callback selector with
    // the timelines, the node-loaded callback last of all.
    const std::vector<std::string> expected = {
        "member title: label",          "member score: label",           "member icon: sprite",
        "member frame: nine-slice",     "menu selector onItemClicked",   "member okItem: menu item",
        "menu selector onCloseClicked", "member closeItem: menu item",   "member menu: menu",
        "member panel: colour layer",   "callback selector onHalfShown", "loaded",
    };
    EXPECT_EQ(dialog->events, expected);
    // The coins label is bound to the owner, which takes it without the root being asked.
    EXPECT_EQ(dialog->members.count("coins"), 0u);
    EXPECT_NE(owner->coins, nullptr);
    EXPECT_EQ(dialog->members.size(), 8u);
}

TEST_F(SceneReaderTest, PropertiesLandOnTheNodesWithPositionsRelativeToTheParent) {
    TestDialog* dialog = load("Dialog.ccbi");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getContentSize(), engine::Size(320, 480));
    auto* panel = static_cast<engine::LayerColor*>(dialog->members["panel"]);
    EXPECT_EQ(panel->getContentSize(), engine::Size(280, 200));
    EXPECT_EQ(panel->getPosition(), Vec2(160, 240));
    EXPECT_EQ(panel->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(panel->getColor(), (engine::Color3B{0x20, 0x30, 0x40}));
    EXPECT_EQ(panel->getOpacity(), 200);
    EXPECT_EQ(panel->getTag(), 7);
    EXPECT_EQ(panel->getName(), "panel");
    EXPECT_EQ(panel->getParent(), dialog);

    auto* title = static_cast<engine::Label*>(dialog->members["title"]);
    EXPECT_EQ(title->getString(), "checkin_title");
    EXPECT_EQ(title->getSystemFontSize(), 14);
    EXPECT_EQ(title->getHorizontalAlignment(), engine::TextHAlignment::Center);
    EXPECT_EQ(title->getPosition(), Vec2(10, 180));  // 20 below the panel's top
    auto* score = static_cast<engine::Label*>(dialog->members["score"]);
    EXPECT_EQ(score->getKind(), engine::Label::Kind::BitmapFont);
    EXPECT_EQ(score->getPosition(), Vec2(250, 15));  // from the lower right corner
    auto* icon = static_cast<engine::Sprite*>(dialog->members["icon"]);
    EXPECT_EQ(icon->getContentSize(), engine::Size(10, 5));  // 20 x 10 pixels at scale 2
    EXPECT_EQ(icon->getScaleX(), 1.5f);
    EXPECT_EQ(icon->getScaleY(), 2.0f);
    EXPECT_EQ(icon->getRotation(), 15.0f);
    EXPECT_EQ(icon->getLocalZOrder(), 3);
    auto* frame = static_cast<engine::Scale9Sprite*>(dialog->members["frame"]);
    EXPECT_EQ(frame->getPreferredSize(), engine::Size(140, 40));  // half of the panel's width
    EXPECT_FALSE(frame->isVisible());
}

TEST_F(SceneReaderTest, CharMapLabelIsBuiltAndBoundToTheOwner) {
    RefPtr<TestOwner> owner(new TestOwner());
    owner->release();
    ASSERT_NE(load("Dialog.ccbi", owner.get()), nullptr);
    auto* coins = dynamic_cast<engine::Label*>(owner->coins);
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->getKind(), engine::Label::Kind::CharMap);
    EXPECT_EQ(coins->getString(), "42");
    // A quarter of the panel left and a tenth of it up from its centre.
    EXPECT_EQ(coins->getPosition(), Vec2(140 - 70, 100 + 20));
}

TEST_F(SceneReaderTest, MenuItemsCallTheResolvedHandlersWhenTapped) {
    engine::Scene* scene = driver.runScene();
    TestDialog* dialog = load("Dialog.ccbi");
    ASSERT_NE(dialog, nullptr);
    scene->addChild(dialog);
    auto* ok = static_cast<engine::MenuItemImage*>(dialog->members["okItem"]);
    auto* close = static_cast<engine::MenuItemImage*>(dialog->members["closeItem"]);
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_FALSE(close->isEnabled());
    driver.stepFrames(1);
    driver.tap(ok->convertToWorldSpace(Vec2(5, 2.5f)));
    driver.tap(close->convertToWorldSpace(Vec2(5, 2.5f)));
    driver.stepFrames(1);
    // The disabled item takes no tap.
    EXPECT_EQ(dialog->clicks, (std::vector<std::string>{"onItemClicked 1"}));
}

TEST_F(SceneReaderTest, PassmodeNamesReachTheirFolder) {
    TestDialog* dialog = load("passmode/Level.ccbi");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->events, (std::vector<std::string>{"loaded"}));
}

TEST_F(SceneReaderTest, TheLookupTableDecidesWhereANameLeads) {
    files.setFilenameLookupDictionary({{"Other.ccbi", engine::Value("ccb/passmode/Level.json")}});
    TestDialog* dialog = load("Other.ccbi");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->members.empty());
}

TEST_F(SceneReaderTest, SceneHelperPutsTheRootInANewScene) {
    RefPtr<SceneReader> reader(SceneReader::create(makeLibrary()));
    engine::Scene* scene = reader->createSceneWithNodeGraphFromFile("Dialog.ccbi");
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<TestDialog*>(scene->getChildren()[0]), nullptr);
}

}  // namespace
}  // namespace scenefiletest
