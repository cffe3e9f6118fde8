#include <gtest/gtest.h>

#include <vector>

#include "WidgetTest.h"
#include "engine/base/RefPtr.h"
#include "engine/render/TextureCache.h"
#include "engine/sprites/Sprite.h"
#include "engine/widgets/Animate.h"
#include "engine/widgets/AnimationCache.h"

namespace engine {
namespace {

class AnimateTest : public widgettest::WidgetTest {
protected:
    // Three frames: the first three cells of the digit strip.
    std::vector<SpriteFrame*> frames() {
        Texture2D* strip = TextureCache::getInstance().addImage("digits.png");
        std::vector<SpriteFrame*> result;
        for (int i = 0; i < 3; ++i) {
            result.push_back(SpriteFrame::createWithTexture(strip, Rect(8.0f * i, 0, 8, 12)));
        }
        return result;
    }
    // Which of the frames the sprite shows (-1: none of them).
    int shown(Sprite* sprite, const std::vector<SpriteFrame*>& candidates) {
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            if (sprite->isFrameDisplayed(candidates[i])) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
};

TEST_F(AnimateTest, ShowsEachFrameOnTheFramesItsTurnComes) {
    std::vector<SpriteFrame*> cells = frames();
    Scene* scene = driver.runScene();
    Sprite* sprite = Sprite::create("nine.png");
    scene->addChild(sprite);
    // Kept to the end, with the frames it holds, after the finished action lets go of it.
    RefPtr<Animation> animation(Animation::createWithSpriteFrames(cells, 0.1f));
    EXPECT_FLOAT_EQ(animation->getDuration(), 0.3f);
    sprite->runAction(Animate::create(animation.get()));

    // (frames stepped so far, frame shown)
    const std::pair<unsigned, int> timeline[] = {{1, 0},  {5, 0},  {6, 1}, {11, 1},
                                                 {12, 2}, {17, 2}, {18, 2}};
    unsigned stepped = 0;
    for (const auto& [frame, expected] : timeline) {
        driver.stepFrames(frame - stepped);
        stepped = frame;
        EXPECT_EQ(shown(sprite, cells), expected) << "after frame " << frame;
    }
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
}

TEST_F(AnimateTest, LoopsAndRestoresTheOriginalFrame) {
    std::vector<SpriteFrame*> cells = frames();
    Scene* scene = driver.runScene();
    Sprite* sprite = Sprite::create("nine.png");
    SpriteFrame* original = sprite->getSpriteFrame();
    original->retain();
    scene->addChild(sprite);
    // Kept beyond this frame, when the pool and the finished action let go of it.
    RefPtr<Animation> animation(Animation::createWithSpriteFrames(cells, 0.1f, 2));
    animation->setRestoreOriginalFrame(true);
    Animate* animate = Animate::create(animation.get());
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.6f);
    sprite->runAction(animate);
    driver.stepFrames(21);  // 0.35 s: the second loop's first frame
    EXPECT_EQ(shown(sprite, cells), 0);
    driver.stepFrames(15);
    EXPECT_TRUE(sprite->isFrameDisplayed(original));

    // Stopped early, it restores as well.
    sprite->runAction(Animate::create(animation.get()));
    driver.stepFrames(8);
    EXPECT_EQ(shown(sprite, cells), 1);
    sprite->stopAllActions();
    EXPECT_TRUE(sprite->isFrameDisplayed(original));
    original->release();
}

TEST_F(AnimateTest, CacheKeepsAnimationsByName) {
    AnimationCache& cache = AnimationCache::getInstance();
    Animation* thunder = Animation::createWithSpriteFrames(frames(), 0.2f);
    cache.addAnimation(thunder, "thunder");
    EXPECT_EQ(cache.getAnimation("thunder"), thunder);
    EXPECT_EQ(cache.getAnimation("rain"), nullptr);
    driver.stepFrames(1);  // the pool lets go of its reference; the cache keeps one
    EXPECT_EQ(thunder->getReferenceCount(), 1u);
    Animation* other = Animation::createWithSpriteFrames(frames(), 0.1f);
    cache.addAnimation(other, "thunder");
    EXPECT_EQ(cache.getAnimation("thunder"), other);
    cache.removeAnimation("thunder");
    EXPECT_EQ(cache.getAnimation("thunder"), nullptr);
    EXPECT_EQ(Animate::create(nullptr), nullptr);
    EXPECT_EQ(Animate::create(Animation::create()), nullptr);
}

}  // namespace
}  // namespace engine
