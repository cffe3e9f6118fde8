/*
 * Checks how the coin dialogs hand over to each other and close. A no-coins or get-coins dialog
 * that enters a running scene is replaced at once by the free-coins dialog at z-order 200 on the
 * same parent. Off stage that does not happen, which lets a test read the texts or call the button
 * handlers of a dialog that would otherwise be gone. The results are compared as lists of dialog
 * types and z-orders found under the parent.
 */
#include "DialogTest.h"
#include "GetCoinsLayout.h"
#include "GetJarsFreeLayer.h"
#include "LocalizedString.h"
#include "NoCoinsLayout.h"
#include "engine/labels/Label.h"
#include "engine/widgets/ControlButton.h"

namespace {

class CoinDialogsTest : public DialogTest {
protected:
    // The dialogs among the children of `parent`, with their z-orders.
    static std::vector<std::pair<std::string, int>> dialogsOf(engine::Node* parent) {
        // Children that are not coin dialogs are left out. Comparing the whole list catches a
        // caller that stayed behind or a dialog opened twice, as well as a missing one.
        std::vector<std::pair<std::string, int>> found;
        for (engine::Node* child : parent->getChildren()) {
            if (dynamic_cast<NoCoinsLayout*>(child) != nullptr) {
                found.emplace_back("NoCoinsLayout", child->getLocalZOrder());
            } else if (dynamic_cast<GetCoinsLayout*>(child) != nullptr) {
                found.emplace_back("GetCoinsLayout", child->getLocalZOrder());
            } else if (dynamic_cast<GetJarsFreeLayer*>(child) != nullptr) {
                found.emplace_back("GetJarsFreeLayer", child->getLocalZOrder());
            }
        }
        return found;
    }
};

using Found = std::vector<std::pair<std::string, int>>;

TEST_F(CoinDialogsTest, EitherWayInTheFreeCoinsDialogShowsAboveTheCallersOnTheSameParent) {
    struct Case {
        const char* name;
        // A function and not a ready dialog, so that each dialog is created after its own scene is
        // running.
        std::function<engine::Node*()> open;
        int zOrder;
        bool intoLayer;  // opened on a layer of the screen rather than on the scene
    };
    // The callers' z-orders lie on both sides of 200, which shows that the result does not depend
    // on them. Even a caller at 300 gives way to a dialog at 200.
    const Case cases[] = {
        {"no coins on the scene", [] { return NoCoinsLayout::getLayer(); }, 10, false},
        {"no coins on a layer", [] { return NoCoinsLayout::getLayer(); }, 300, true},
        {"get coins from the level map", [] { return GetCoinsLayout::getLayer(); }, 50, true},
        {"get coins from no coins", [] { return GetCoinsLayout::getLayer(); }, 150, false},
    };
    for (const Case& c : cases) {
        engine::Scene* scene = runPlainScene();
        engine::Node* parent = scene;
        if (c.intoLayer) {
            parent = engine::Layer::create();
            scene->addChild(parent);
        }
        parent->addChild(c.open(), c.zOrder);
        // Checked before a frame is stepped, because the handover happens inside addChild, and
        // again two frames later to see that nothing more opens.
        EXPECT_EQ(dialogsOf(parent), (Found{{"GetJarsFreeLayer", 200}})) << c.name;
        driver.stepFrames(2);
        EXPECT_EQ(dialogsOf(parent), (Found{{"GetJarsFreeLayer", 200}})) << c.name;
        // Restarts the engine so that no scene is carried into the next case.
        driver.finish();
        driver.start();
    }
}

TEST_F(CoinDialogsTest, TheFreeCoinsDialogExplainsAndClosesOnlyByTagZero) {
    engine::Scene* scene = runPlainScene();
    GetJarsFreeLayer* dialog = GetJarsFreeLayer::getLayer();
    ASSERT_NE(dialog, nullptr);
    scene->addChild(dialog, 200);
    EXPECT_EQ(findNamedAs<engine::Label>(dialog, "info")->getString(),
              LocalizedString("buy_play_classic", nullptr));

    engine::ControlButton* ok = findNamedAs<engine::ControlButton>(dialog, "ok");
    // With a tag other than zero the button still clicks, but the dialog must stay open.
    ok->setTag(3);
    tapOn(ok);
    EXPECT_EQ(clicksHeard(), 1);
    EXPECT_EQ(dialogsOf(scene), (Found{{"GetJarsFreeLayer", 200}}));

    tapOn(findNamed(dialog, "close"));
    // The count runs on from the first tap, so 2 means one click for each.
    EXPECT_EQ(clicksHeard(), 2);
    EXPECT_EQ(dialogsOf(scene), Found{});
}

TEST_F(CoinDialogsTest, TheNoCoinsDialogSaysSoAndTitlesItsButtons) {
    // Kept off the scene, since entering it would replace the dialog before its texts could be
    // read.
    NoCoinsLayout* dialog = NoCoinsLayout::getLayer();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(findNamedAs<engine::Label>(dialog, "content")->getString(), "You're out of coins!");
    EXPECT_EQ(findNamedAs<engine::ControlButton>(dialog, "confirm")
                  ->getTitleForState(engine::ControlState::Normal),
              "Get coins");
    EXPECT_EQ(findNamedAs<engine::ControlButton>(dialog, "cancel")
                  ->getTitleForState(engine::ControlState::Normal),
              "Cancel");
}

TEST_F(CoinDialogsTest, TheNoCoinsButtonsIfReachedOpenGetCoinsOrJustClose) {
    // Off stage the dialog does not hand over by itself, so its buttons can be reached.
    engine::RefPtr<engine::Node> screen(engine::Node::create());
    NoCoinsLayout* confirmed = NoCoinsLayout::getLayer();
    NoCoinsLayout* cancelled = NoCoinsLayout::getLayer();
    screen->addChild(confirmed, 10);
    screen->addChild(cancelled, 20);
    // The handlers are called directly, because a tap needs nodes on the running scene.
    confirmed->onConfirmClicked(confirmed, engine::ControlEvent::TouchUpInside);
    cancelled->onCancelClicked(cancelled, engine::ControlEvent::TouchUpInside);
    // Confirming swaps the first dialog for get-coins at 150, and cancelling removes the second
    // without opening anything.
    EXPECT_EQ(dialogsOf(screen.get()), (Found{{"GetCoinsLayout", 150}}));
    EXPECT_EQ(clicksHeard(), 2);

    // Putting the parent on stage makes the waiting get-coins dialog hand over too.
    runPlainScene()->addChild(screen.get());
    EXPECT_EQ(dialogsOf(screen.get()), (Found{{"GetJarsFreeLayer", 200}}));
}

}  // namespace
