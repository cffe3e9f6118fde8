/*
 * Reads well-formed scene files into a TestDialog and checks the result from three sides: the
 * order of the binding callbacks, the properties on the finished nodes, and the handlers called
 * when the nodes are tapped. The fixture's load() does the reading, and the tests then find nodes
 * by name in the dialog's members map, which the reader's bindings filled. Tests that need touches
 * run a scene first, add the dialog to it and step a frame before they press. The last tests cover
 * how a file name is resolved and the helper that wraps the root in a scene.
 */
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
        // This reference ends with the function, which is why the animation manager is stored in a
        // member of the fixture before returning.
        RefPtr<SceneReader> reader(SceneReader::create(makeLibrary()));
        Node* root = reader->readNodeGraphFromFile(file, owner);
        manager = reader->getAnimationManager();
        // Null when the load failed or the root is not a TestDialog, so callers assert on the
        // result before they use it.
        return dynamic_cast<TestDialog*>(root);
    }

    // Holds a reference of its own, independent of the local reader in load(); a further load in
    // the same test replaces it.
    RefPtr<engine::AnimationManager> manager;
};

TEST_F(SceneReaderTest, RootIsMadeByTheRegisteredLoaderAndEveryBindingComesBeforeLoaded) {
    RefPtr<TestOwner> owner(new TestOwner());
    // The new object starts with one reference and the RefPtr adds another. Dropping the first
    // leaves the RefPtr as the only holder, so the owner goes away with it.
    owner->release();
    TestDialog* dialog = load("Dialog.ccbi", owner.get());
    ASSERT_NE(dialog, nullptr);
    // Members after their subtree, selectors while their item is read, the callback selector with
    // the timelines, the node-loaded callback last of all.
    const std::vector<std::string> expected = {
        "member title: label",
        "member score: label",
        "member icon: sprite",
        "member frame: nine-slice",
        "control selector onButtonClicked",
        "member okButton: button",
        "member sparkle: particles",
        "member row: node",
        "member list: scroll view",
        "menu selector onItemClicked",
        "member okItem: menu item",
        "menu selector onCloseClicked",
        "member closeItem: menu item",
        "member menu: menu",
        "member panel: colour layer",
        "callback selector onHalfShown",
        "loaded",
    };  // in the order the reader meets them
    // Comparing whole lists makes a wrong order, a repeated callback and an unexpected one all
    // fail.
    EXPECT_EQ(dialog->events, expected);
    // The coins label is bound to the owner, which takes it without the root being asked.
    EXPECT_EQ(dialog->members.count("coins"), 0u);
    EXPECT_NE(owner->coins, nullptr);
    // The twelve are the "member" entries of the list above; selectors and "loaded" add nothing to
    // this map.
    EXPECT_EQ(dialog->members.size(), 12u);
}

TEST_F(SceneReaderTest, PropertiesLandOnTheNodesWithPositionsRelativeToTheParent) {
    TestDialog* dialog = load("Dialog.ccbi");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getContentSize(), engine::Size(320, 480));
    // static_cast does not check the type here or below. The casts rely on the kinds the reader
    // bound under these names, such as the colour layer for "panel".
    auto* panel = static_cast<engine::LayerColor*>(dialog->members["panel"]);
    EXPECT_EQ(panel->getContentSize(), engine::Size(280, 200));
    // The middle of the 320 x 480 dialog, in the dialog's own coordinates.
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
    // The panel is 200 high, so 20 below its top is 200 - 20 = 180.
    EXPECT_EQ(title->getPosition(), Vec2(10, 180));  // 20 below the panel's top
    auto* score = static_cast<engine::Label*>(dialog->members["score"]);
    EXPECT_EQ(score->getKind(), engine::Label::Kind::BitmapFont);
    // The panel is 280 wide: 30 in from its right edge is 280 - 30 = 250, and 15 is counted up
    // from the bottom.
    EXPECT_EQ(score->getPosition(), Vec2(250, 15));  // from the lower right corner
    auto* icon = static_cast<engine::Sprite*>(dialog->members["icon"]);
    EXPECT_EQ(icon->getContentSize(), engine::Size(10, 5));  // 20 x 10 pixels at scale 2
    EXPECT_EQ(icon->getScaleX(), 1.5f);
    EXPECT_EQ(icon->getScaleY(), 2.0f);
    EXPECT_EQ(icon->getRotation(), 15.0f);
    EXPECT_EQ(icon->getLocalZOrder(), 3);
    auto* frame = static_cast<engine::Scale9Sprite*>(dialog->members["frame"]);
    // The width follows the parent, 280 / 2 = 140, while the height of 40 is no such half of the
    // panel's 200.
    EXPECT_EQ(frame->getPreferredSize(), engine::Size(140, 40));  // half of the panel's width
    EXPECT_FALSE(frame->isVisible());
}

TEST_F(SceneReaderTest, CharMapLabelIsBuiltAndBoundToTheOwner) {
    RefPtr<TestOwner> owner(new TestOwner());
    owner->release();
    ASSERT_NE(load("Dialog.ccbi", owner.get()), nullptr);
    // A dynamic_cast here, since the assert below is meant to catch both a label that was never
    // bound and a node of another type.
    auto* coins = dynamic_cast<engine::Label*>(owner->coins);
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->getKind(), engine::Label::Kind::CharMap);
    EXPECT_EQ(coins->getString(), "42");
    // Two cells of 4 x 6 points; a quarter of the panel left and a tenth of it up from its centre.
    EXPECT_EQ(coins->getContentSize(), engine::Size(8, 6));
    // The panel's centre is (140, 100). A quarter of 280 is 70 and a tenth of 200 is 20, which
    // puts the label at (70, 120).
    EXPECT_EQ(coins->getPosition(), Vec2(140 - 70, 100 + 20));
}

TEST_F(SceneReaderTest, MenuItemsCallTheResolvedHandlersWhenTapped) {
    engine::Scene* scene = driver.runScene();
    TestDialog* dialog = load("Dialog.ccbi");
    ASSERT_NE(dialog, nullptr);
    // The driver's taps go to the running scene, so the dialog has to be in it, and a frame is
    // stepped before the first tap.
    scene->addChild(dialog);
    auto* ok = static_cast<engine::MenuItemImage*>(dialog->members["okItem"]);
    auto* close = static_cast<engine::MenuItemImage*>(dialog->members["closeItem"]);
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_FALSE(close->isEnabled());
    driver.stepFrames(1);
    // The point is given in the item's own space and converted, so the test does not depend on
    // where the menu places its items.
    driver.tap(ok->convertToWorldSpace(Vec2(5, 2.5f)));
    driver.tap(close->convertToWorldSpace(Vec2(5, 2.5f)));
    driver.stepFrames(1);
    // The disabled item takes no tap.
    EXPECT_EQ(dialog->clicks, (std::vector<std::string>{"onItemClicked 1"}));
}

TEST_F(SceneReaderTest, ButtonsScrollViewsAndParticlesTakeTheirOwnProperties) {
    TestDialog* dialog = load("Dialog.ccbi");
    ASSERT_NE(dialog, nullptr);
    auto* button = static_cast<engine::ControlButton*>(dialog->members["okButton"]);
    EXPECT_EQ(button->getTitleForState(engine::ControlState::Normal), "btn_ok");
    EXPECT_EQ(button->getTitleForState(engine::ControlState::Highlighted), "btn_ok_down");
    EXPECT_EQ(button->getTitleColorForState(engine::ControlState::Disabled),
              (engine::Color3B{128, 128, 128}));
    EXPECT_EQ(button->getPreferredSize(), engine::Size(60, 30));
    EXPECT_FALSE(button->getZoomOnTouchDown());
    // A fatal check, because the next line reads through this pointer.
    ASSERT_NE(button->getBackgroundSprite(), nullptr);
    EXPECT_EQ(button->getBackgroundSprite()->getCapInsets(), engine::Rect(3, 2, 4, 1));

    auto* list = static_cast<engine::ScrollView*>(dialog->members["list"]);
    EXPECT_EQ(list->getViewSize(), engine::Size(100, 50));
    EXPECT_EQ(list->getDirection(), engine::ScrollView::Direction::Vertical);
    EXPECT_FALSE(list->isBounceable());
    Node* row = dialog->members["row"];
    // What the file nests in the scroll view ends up in its container and not directly under the
    // view. The container is 200 high behind a window of 50, so there is something to scroll.
    EXPECT_EQ(row->getParent(), list->getContainer());
    EXPECT_EQ(list->getContainer()->getContentSize(), engine::Size(100, 200));
    EXPECT_EQ(row->getPosition(), Vec2(0, 100));

    auto* sparkle = static_cast<engine::ParticleSystem*>(dialog->members["sparkle"]);
    EXPECT_TRUE(sparkle->isAutoRemoveOnFinish());
    EXPECT_EQ(sparkle->getConfig().totalParticles, 10);
    EXPECT_EQ(sparkle->getPosition(), Vec2(3, 4));  // the list's own position, kept
}

TEST_F(SceneReaderTest, ControlButtonsCallTheResolvedHandlerOnRelease) {
    engine::Scene* scene = driver.runScene();
    TestDialog* dialog = load("Dialog.ccbi");
    ASSERT_NE(dialog, nullptr);
    scene->addChild(dialog);
    driver.stepFrames(1);
    Node* button = dialog->members["okButton"];
    // Half of the button's 60 x 30 preferred size, so the press lands in its middle.
    Vec2 centre = button->convertToWorldSpace(Vec2(30, 15));
    driver.press(centre);
    driver.stepFrames(2);
    // The button has been held for two frames by now; an empty list shows that the press alone
    // calls nothing.
    EXPECT_TRUE(dialog->clicks.empty());
    driver.release(centre);
    // No frame is stepped after the release, so the handler has to run as part of the release
    // itself.
    EXPECT_EQ(dialog->clicks, (std::vector<std::string>{"onButtonClicked 1 up inside"}));
}

TEST_F(SceneReaderTest, PassmodeNamesReachTheirFolder) {
    TestDialog* dialog = load("passmode/Level.ccbi");
    ASSERT_NE(dialog, nullptr);
    // A lone "loaded" shows the file was found and read and that it binds nothing to its root.
    EXPECT_EQ(dialog->events, (std::vector<std::string>{"loaded"}));
}

TEST_F(SceneReaderTest, TheLookupTableDecidesWhereANameLeads) {
    // The table maps the name asked for to the path to read, so "Other.ccbi" leads to the level
    // file in the passmode folder.
    files.setFilenameLookupDictionary({{"Other.ccbi", engine::Value("ccb/passmode/Level.json")}});
    TestDialog* dialog = load("Other.ccbi");
    ASSERT_NE(dialog, nullptr);
    // Like the level file in the test above, this root has no members; Dialog.ccbi would have
    // bound twelve.
    EXPECT_TRUE(dialog->members.empty());
}

TEST_F(SceneReaderTest, SceneHelperPutsTheRootInANewScene) {
    RefPtr<SceneReader> reader(SceneReader::create(makeLibrary()));
    engine::Scene* scene = reader->createSceneWithNodeGraphFromFile("Dialog.ccbi");
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    // The scene's single child is the dialog itself, with no extra node between them.
    EXPECT_NE(dynamic_cast<TestDialog*>(scene->getChildren()[0]), nullptr);
}

}  // namespace
}  // namespace scenefiletest
