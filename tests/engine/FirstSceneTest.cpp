// A first scene, written as a walk-through for whoever builds the next screen.
//
// Every engine test runs headless: no window, time moves only when the test steps frames, and
// touches are injected at design points. `HeadlessEngineTest` gives each test a fresh director
// (a 640 × 960 frame showing a 320 × 480 design area, 1/60 s frames) and tears it all down after.
#include <gtest/gtest.h>

#include "engine/actions/CallFunc.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "engine/director/Director.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "support/HeadlessEngineTest.h"
#include "support/RecordingRenderer.h"

namespace {

using namespace engine;

using FirstSceneTest = testsupport::HeadlessEngineTest;

TEST_F(FirstSceneTest, ABannerSlidesInAndATapOnItIsHeard) {
    // 1. Build the tree. `create()` hands out autoreleased nodes: whoever adds them as children
    //    owns them, so we only keep plain pointers.
    Scene* scene = Scene::create();
    LayerColor* banner = LayerColor::create(Color4B{250, 200, 40, 255}, 200, 60);
    banner->setPosition(Vec2(60, 480));  // above the top of the window, out of sight
    banner->setOpacity(0);
    scene->addChild(banner, 10);

    // 2. Listen for touches. A one-by-one listener answers in `onTouchBegan` whether it takes
    //    the touch; attached with the banner's scene-graph priority it is asked in drawing order,
    //    before anything drawn below the banner, and only while the banner is on screen.
    int tapsOnBanner = 0;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [banner](Touch* touch, Event*) {
        return banner->getBoundingBox().containsPoint(touch->getLocation());
    };
    listener->onTouchEnded = [&tapsOnBanner](Touch*, Event*) { ++tapsOnBanner; };
    Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener,
                                                                                        banner);

    // 3. Animate. Actions are measured in engine seconds: at 60 frames a second, this 0.5 s
    //    slide lands exactly on its target on frame 30, and the call runs on that same frame.
    bool arrived = false;
    banner->runAction(Sequence::create(MoveTo::create(0.5f, Vec2(60, 300)),
                                       CallFunc::create([&arrived] { arrived = true; })));
    banner->runAction(FadeIn::create(0.25f));

    // 4. Run it. The scene enters the stage at once; nothing moves until frames are stepped.
    driver.runScene(scene);
    driver.tap(Vec2(160, 330));  // the banner is still off screen: nobody takes this touch
    EXPECT_EQ(tapsOnBanner, 0);

    driver.stepFrames(29);
    EXPECT_FALSE(arrived);
    EXPECT_EQ(banner->getOpacity(), 255);  // the fade took 15 frames
    driver.stepFrames(1);
    EXPECT_TRUE(arrived);
    EXPECT_EQ(banner->getPosition(), Vec2(60, 300));

    // 5. Touch it, the way a finger would.
    driver.tap(Vec2(160, 330));
    EXPECT_EQ(tapsOnBanner, 1);

    // 6. Look at the picture. A recording renderer remembers what was drawn, in world space.
    testsupport::RecordingRenderer renderer;
    Director::getInstance().drawScene(renderer);
    auto draws = renderer.getDrawCalls();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].vertices[0].color, (Color4B{250, 200, 40, 255}));

    // 7. Nothing to clean up: the fixture ends the director, and with it the scene, the banner,
    //    its listener and its actions.
}

}  // namespace
