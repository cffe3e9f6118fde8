// The level mode's dialogs on screens from 480 to 693 points high, in both shipped languages:
// each panel lies inside the window, its words and pictures inside the panel, every button title
// on its button, and no two buttons overlap.
#include <functional>

#include "LevelDialogTest.h"
#include "engine/sprites/Sprite.h"
#include "passmode/AddHeartLayer.h"
#include "passmode/GameBackLayer.h"
#include "passmode/GameFailLayer.h"
#include "passmode/GameWinLayer.h"
#include "passmode/ShopLayer.h"
#include "support/ScreenBox.h"

namespace {

using testsupport::fitsAcross;
using testsupport::screenBox;

// One screen to lay the dialogs out on. The 640-pixel width is fitted to 320 points, so the height
// in points is half of `frameHeight`: 960 gives 480 and 1386 gives 693.
struct Layout {
    const char* language;
    float frameHeight;  // pixels of a 640-wide frame
};

// Every node of the kind under `root`, depth first.
template <typename Kind>
void collect(engine::Node* root, std::vector<Kind*>& found) {
    // `root` itself is not tested, and a match is still searched for further matches below it.
    // Results are appended, so the caller passes an empty list.
    for (engine::Node* child : root->getChildren()) {
        if (auto* node = dynamic_cast<Kind*>(child)) {
            found.push_back(node);
        }
        collect(child, found);
    }
}

// Each TEST_P below runs once for every Layout listed at the end, with SetUp preparing the
// language, the window and the record before the dialog is made.
class LevelDialogLayoutTest : public LevelDialogTest, public ::testing::WithParamInterface<Layout> {
protected:
    // The base class goes first because the steps after it change the game it has set up. Language
    // and pictures follow, then the window size, and last the record the dialogs read.
    void SetUp() override {
        LevelDialogTest::SetUp();
        const std::string language = GetParam().language;
        engine::platform::Hooks hooks;
        // The hook is called after SetUp has returned, so it holds its own copy of the language
        // and not a reference to the local.
        hooks.deviceLanguage = [language] { return language; };
        engine::platform::setHooks(hooks);
        // Strings already looked up are forgotten, so that the dialogs' words are fetched again
        // for the language just set.
        PurgeLocalizedStringCached();
        engine::FileUtils::getInstance().setSearchPaths({"", "share/Localized_" + language});
        // The search paths are already changed at this point. Frames cached earlier are dropped
        // before ui.plist is loaded, so none of them stays in use beside the newly loaded ones.
        engine::SpriteFrameCache::getInstance().removeSpriteFrames();
        ASSERT_TRUE(engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("ui.plist"));
        engine::Director::getInstance().setFrameSize(engine::Size(640, GetParam().frameHeight));
        engine::Director::getInstance().setDesignResolutionSize(
            320, 480, engine::ResolutionPolicy::FixedWidth);
        useLevelTable(10, 100, 200, 300);
        record()->setCurrentLevel(188);
        // A six-digit score, like the six-digit balance below and the three-digit level above,
        // gives the labels long text to fit.
        record()->setLevelMaxScore(188, 123456);
        record()->setLifeCount(3);
        record()->setCoinsCount(123456);
    }

    // The dialog's panel (the node named `panelName`) and what lies on it.
    void checkLayout(engine::Node* dialog, const char* panelName) {
        runPlainScene()->addChild(dialog, 200);
        driver.stepSeconds(1.5);  // the pop-in and the stars are over
        engine::Node* panel = findNamed(dialog, panelName);
        // A fatal assertion returns from this helper at once, which keeps the box computation
        // below from using a null panel.
        ASSERT_NE(panel, nullptr) << panelName;
        const engine::Size window = engine::Director::getInstance().getWinSize();
        const engine::Rect box = screenBox(panel);
        EXPECT_GE(box.getMinX(), 0);
        EXPECT_LE(box.getMaxX(), window.width);
        EXPECT_GE(box.getMinY(), 0);
        EXPECT_LE(box.getMaxY(), window.height);

        std::vector<engine::Label*> labels;
        collect(panel, labels);
        for (engine::Label* label : labels) {
            // Empty labels have nothing to measure. A label directly on a button is its title and
            // is measured against that button further down, not against the panel.
            if (!label->getString().empty() &&
                dynamic_cast<engine::ControlButton*>(label->getParent()) == nullptr) {
                EXPECT_TRUE(fitsAcross(label, panel)) << label->getName();
            }
        }
        std::vector<engine::Sprite*> sprites;
        collect(panel, sprites);
        for (engine::Sprite* sprite : sprites) {
            // Only named sprites are checked. Testing the lowest and the highest corner is enough,
            // since both boxes are upright rectangles.
            if (!sprite->getName().empty()) {
                EXPECT_TRUE(box.containsPoint(screenBox(sprite).origin) &&
                            box.containsPoint(engine::Vec2(screenBox(sprite).getMaxX(),
                                                           screenBox(sprite).getMaxY())))
                    << sprite->getName();
            }
        }
        std::vector<engine::ControlButton*> buttons;
        collect(panel, buttons);
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            // A button without a title skips the text check but still takes part in the overlap
            // check.
            if (!buttons[i]->getTitleForState(engine::ControlState::Normal).empty()) {
                EXPECT_TRUE(fitsAcross(buttons[i]->getTitleLabel(), buttons[i]))
                    << buttons[i]->getName();
            }
            // Starting at i + 1 compares a pair once and never a button with itself: three buttons
            // give 0-1, 0-2 and 1-2.
            for (std::size_t j = i + 1; j < buttons.size(); ++j) {
                EXPECT_FALSE(screenBox(buttons[i]).intersectsRect(screenBox(buttons[j])))
                    << buttons[i]->getName() << " and " << buttons[j]->getName();
            }
        }
    }
};

TEST_P(LevelDialogLayoutTest, TheWinDialog) {
    checkLayout(passmode::GameWinLayer::getLayer(0), "box");
}

TEST_P(LevelDialogLayoutTest, TheFailDialog) {
    checkLayout(passmode::GameFailLayer::getLayer(), "box");
}

TEST_P(LevelDialogLayoutTest, TheOutOfMovesOfferAndTheQuitConfirmation) {
    checkLayout(
        passmode::GameBackLayer::getLayer(passmode::GameBackLayer::kKindOutOfMoves, nullptr),
        "box");
    startAgain();
    checkLayout(passmode::GameBackLayer::getLayer(passmode::GameBackLayer::kKindQuit, nullptr),
                "box");
}

TEST_P(LevelDialogLayoutTest, TheAddLivesDialog) {
    // This dialog's panel is the node named "layerButtons", not "box" as in the others.
    checkLayout(passmode::AddHeartLayer::getLayer(), "layerButtons");
}

TEST_P(LevelDialogLayoutTest, TheShop) {
    checkLayout(passmode::ShopLayer::getLayer(), "box");
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndHeights, LevelDialogLayoutTest,
                         ::testing::Values(Layout{"en", 960}, Layout{"en", 1386}, Layout{"zh", 960},
                                           Layout{"zh", 1386}),
                         [](const auto& info) {
                             // GoogleTest wants unique suffixes of letters, digits and
                             // underscores, so the height is cut to a whole number: "en" with 1386
                             // becomes "en693points".
                             return std::string(info.param.language) +
                                    std::to_string(static_cast<int>(info.param.frameHeight / 2)) +
                                    "points";
                         });

}  // namespace
