/*
 * Checks how long toasts live, what they look like and what they keep alive. A toast fades in for
 * 0.25 s, stays for the time asked, and fades out for 0.25 s, and the tests step frames of 1/60 s
 * to both sides of its end. Toasts shown through a screen or dialog land in the owner's parent, so
 * they outlast an owner that closes, and they hold a reference to it until they go.
 */
#include "DialogTest.h"
#include "GetCoinsLayout.h"
#include "MainScene.h"
#include "Toast.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/labels/Label.h"
#include "engine/sprites/Sprite.h"

namespace {

class ToastTest : public DialogTest {
protected:
    static engine::Node* toastShowing(engine::Node* parent, const std::string& text) {
        for (engine::Node* child : parent->getChildren()) {
            // Children that are not toasts give a null label and are skipped, so the parent may
            // hold other nodes as well.
            auto* label = toastLabelOf(child);
            if (label != nullptr && label->getString() == text) {
                return child;
            }
        }
        return nullptr;
    }
};

using Texts = std::vector<std::string>;

TEST_F(ToastTest, FadesInStaysAndFadesOutOverItsPicture) {
    engine::Scene* scene = MainScene::scene();
    driver.runScene(scene);
    auto* menu = static_cast<MainScene*>(scene->getChildren().front());
    menu->showToast("Hello", 1);

    engine::Node* toast = toastShowing(scene, "Hello");
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->getPosition(), engine::Vec2(160, 100));
    ASSERT_EQ(toast->getChildrenCount(), 2u);
    auto* picture = dynamic_cast<engine::Sprite*>(toast->getChildren()[0]);
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->isFrameDisplayed(
        engine::SpriteFrameCache::getInstance().getSpriteFrameByName("images/bg_toast.png")));
    // The cast is unchecked and relies on the order of the children: the picture first, the label
    // drawn over it.
    auto* label = static_cast<engine::Label*>(toast->getChildren()[1]);
    EXPECT_EQ(label->getSystemFontName(), "Helvetica");
    EXPECT_EQ(label->getSystemFontSize(), 14);
    EXPECT_EQ(label->getColor(), engine::Color3B::white());
    EXPECT_EQ(label->getHorizontalAlignment(), engine::TextHAlignment::Center);
    EXPECT_EQ(label->getVerticalAlignment(), engine::TextVAlignment::Center);

    EXPECT_EQ(toast->getOpacity(), 0);
    // 15 frames are the 0.25 s fade-in, and the next 60 are the full second at full opacity.
    driver.stepFrames(15);
    EXPECT_EQ(toast->getOpacity(), 255);
    EXPECT_EQ(label->getDisplayedOpacity(), 255) << "the text fades with its toast";
    driver.stepFrames(60);
    EXPECT_EQ(toast->getOpacity(), 255);
    // Frame 83 is 8 frames into the 15 of the fade-out, so the opacity must be strictly between
    // its ends.
    driver.stepFrames(8);
    EXPECT_GT(toast->getOpacity(), 0);
    EXPECT_LT(toast->getOpacity(), 255);
    // This reaches frame 89, one short of the 90 that make up 1.5 s.
    driver.stepFrames(6);
    EXPECT_EQ(toastsUnder(scene), Texts{"Hello"}) << "gone only at 0.25 + 1 + 0.25 s";
    driver.stepFrames(1);
    EXPECT_EQ(toastsUnder(scene), Texts{});
}

TEST_F(ToastTest, TwoInQuickSuccessionOverlapAndEachRemovesOnlyItself) {
    engine::Scene* scene = MainScene::scene();
    driver.runScene(scene);
    auto* menu = static_cast<MainScene*>(scene->getChildren().front());
    menu->showToast("first", 1);
    driver.stepFrames(30);
    menu->showToast("second", 1);
    EXPECT_EQ(toastsUnder(scene), (Texts{"first", "second"}));
    EXPECT_EQ(toastShowing(scene, "first")->getPosition(),
              toastShowing(scene, "second")->getPosition());

    // The first toast is now 90 frames old and gone, while the second is 60 frames old; it needs
    // the 30 frames below to end as well.
    driver.stepFrames(60);
    EXPECT_EQ(toastsUnder(scene), Texts{"second"});
    driver.stepFrames(30);
    EXPECT_EQ(toastsUnder(scene), Texts{});
    EXPECT_EQ(scene->getChildrenCount(), 1u) << "the menu itself stays";
}

TEST_F(ToastTest, OfADialogThatClosesAtOnceStaysItsFullTime) {
    engine::Scene* scene = runPlainScene();
    // Held off stage, the get-coins dialog stays long enough to show a toast and then close.
    engine::RefPtr<engine::Node> screen(engine::Node::create());
    engine::RefPtr<GetCoinsLayout> dialog(GetCoinsLayout::getLayer());
    ASSERT_TRUE(dialog);
    screen->addChild(dialog.get(), 50);
    // New nodes still carry a reference owned by the autorelease pool. Draining it leaves only the
    // references of real owners, which the exact counts below depend on.
    engine::AutoreleasePool::getInstance().drain();
    dialog->showToast("Bye", 1);
    engine::Node* closer = engine::Node::create();
    closer->setTag(GetCoinsLayout::kTagClose);
    dialog->onButtonClicked(closer, engine::ControlEvent::TouchUpInside);
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_EQ(dialog->getReferenceCount(), 2u) << "ours and the toast's";

    // The toast's time starts only now that its parent is on the running scene, so the full 90
    // frames are still ahead.
    scene->addChild(screen.get());
    driver.stepFrames(89);
    EXPECT_EQ(toastsUnder(screen.get()), Texts{"Bye"});
    EXPECT_EQ(dialog->getReferenceCount(), 2u);
    driver.stepFrames(1);
    EXPECT_EQ(toastsUnder(screen.get()), Texts{});
    EXPECT_EQ(dialog->getReferenceCount(), 1u) << "the toast let go of its dialog";
}

TEST_F(ToastTest, AnOwnerWithoutParentShowsNothing) {
    engine::RefPtr<GetCoinsLayout> dialog(GetCoinsLayout::getLayer());
    ASSERT_TRUE(dialog);
    engine::AutoreleasePool::getInstance().drain();
    dialog->showToast("nobody sees this", 1);
    EXPECT_EQ(dialog->getChildrenCount(), 0u);
    // Only the test's own reference is left: a toast that could not be shown must not hold on to
    // its owner.
    EXPECT_EQ(dialog->getReferenceCount(), 1u);
}

TEST_F(ToastTest, TheClassicFormGoesStraightIntoItsParentForHalfASecond) {
    engine::Scene* scene = runPlainScene();
    Toast::showIn(scene, "Pick a colour", 0.5f);
    EXPECT_EQ(toastsUnder(scene), Texts{"Pick a colour"});
    // The 0.5 s is only the stay; with both fades the toast lasts 1 s, so it is there at frame 59
    // and gone at frame 60.
    driver.stepFrames(59);
    EXPECT_EQ(toastsUnder(scene), Texts{"Pick a colour"});
    driver.stepFrames(1);
    EXPECT_EQ(toastsUnder(scene), Texts{});
}

}  // namespace
