/*
 * Checks a single piece apart from any board: which sheet picture it shows for a type and state,
 * which child sprites it adds, and what the type predicates answer. Each test loads both sheets
 * into the shared frame cache and compares a sprite's frame with the one the cache holds under a
 * name. Lock, layer and hint changes are made on a live piece, so leftovers of the previous look
 * show up in the child count. Only the removal test has to step frames; the others read the result
 * straight after the call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/dialogs/DialogTest.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "passmode/Candy.h"
#include "passmode/CandyTypes.h"

namespace {

using passmode::Candy;

// Pieces made from the shipped sheets, on a running scene so their actions play.
class CandyTest : public DialogTest {
protected:
    // A sheet that fails to load ends the set-up through ASSERT_TRUE before the scene is made.
    // gtest skips the test body after such a fatal failure, so no test runs with a null scene.
    void SetUp() override {
        DialogTest::SetUp();
        engine::SpriteFrameCache& frames = engine::SpriteFrameCache::getInstance();
        ASSERT_TRUE(frames.addSpriteFramesWithFile("syms.plist"));
        ASSERT_TRUE(frames.addSpriteFramesWithFile("share/candy.plist"));
        scene = runPlainScene();
    }

    // Compares frame objects, not names, so both sides must come from the same cache. A null
    // sprite or one without a frame counts as not showing, which keeps a failed name lookup from
    // matching a bare sprite.
    static bool shows(const engine::Sprite* sprite, const std::string& frame) {
        return sprite != nullptr && sprite->getSpriteFrame() != nullptr &&
               sprite->getSpriteFrame() ==
                   engine::SpriteFrameCache::getInstance().getSpriteFrameByName(frame);
    }

    engine::Scene* scene = nullptr;
};

TEST_F(CandyTest, EveryTypeOnTheBoardHasItsPictureInTheSheets) {
    // Candy pictures are numbered from 0 while types start at 1, so type 6 shows syms/5.png. Fruit
    // pictures keep the last digit of the type: 1101 is candy1.png and 1106 is candy6.png.
    const std::vector<std::pair<int, std::string>> pictures = {
        {1, "syms/0.png"},     {6, "syms/5.png"},     {1001, "thunder_s.png"}, {1002, "bomb.png"},
        {1003, "cm.png"},      {1007, "k_nl.png"},    {1008, "k_nl_1.png"},    {1009, "k_nl_2.png"},
        {1021, "bread_0.png"}, {1022, "bread_1.png"}, {1023, "bread_2.png"},   {1031, "K_qkl.png"},
        {1101, "candy1.png"},  {1106, "candy6.png"},  {1201, "k_bzz.png"},     {1301, "cake.png"},
        {1302, "donut.png"},   {7, "v7_0.png"},
    };
    for (const auto& [type, frame] : pictures) {
        EXPECT_EQ(Candy::getSpriteName(type, 0), frame) << type;
        Candy* candy = Candy::create(type, 0);
        ASSERT_NE(candy, nullptr) << type;
        EXPECT_TRUE(shows(candy, frame)) << type;
        EXPECT_EQ(candy->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    }
    // Type 7 puts its state into the picture name, unlike the candies, where state 5 of type 6
    // still gives syms/5.png.
    EXPECT_EQ(Candy::getSpriteName(7, 1), "v7_1.png");
    EXPECT_EQ(Candy::getSpriteName(1104, 0), "candy4.png");
    EXPECT_EQ(Candy::getSpriteName(6, 5), "syms/5.png") << "a candy's state picks no picture";
    EXPECT_EQ(Candy::create(999, 0), nullptr) << "no picture, no piece";
}

TEST_F(CandyTest, ALockedCandyWearsTheLockUntilItOpens) {
    Candy* candy = Candy::create(3, passmode::kStateLocked);
    ASSERT_NE(candy, nullptr);
    EXPECT_TRUE(shows(candy, "syms/2.png"));
    auto* lock = dynamic_cast<engine::Sprite*>(candy->getChildByTag(Candy::kLockTag));
    ASSERT_NE(lock, nullptr);
    EXPECT_TRUE(shows(lock, "k_bzz.png"));
    EXPECT_EQ(lock->getLocalZOrder(), Candy::kLockZOrder);
    EXPECT_EQ(lock->getPosition(), engine::Vec2(17.5f, 17.5f));
    EXPECT_FALSE(candy->canMove());
    // Setting the locked state again must not stack a second lock: the lookup by tag finds a
    // single child, so an extra one would stay behind when the candy opens.
    candy->setType(3, passmode::kStateLocked);
    EXPECT_EQ(candy->getChildrenCount(), 1u) << "locking twice leaves one lock";
    candy->setType(3, passmode::kStatePlain);
    EXPECT_EQ(candy->getChildByTag(Candy::kLockTag), nullptr);
    EXPECT_TRUE(candy->canMove());
}

TEST_F(CandyTest, ABlockShowsItsLayersAsTheyArePeeled) {
    Candy* block = Candy::create(1009, 0);
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(shows(block, "k_nl_2.png"));
    block->setType(1008, 0);
    EXPECT_TRUE(shows(block, "k_nl_1.png"));
    EXPECT_EQ(block->getType(), 1008);
}

TEST_F(CandyTest, PredicatesFollowTheTypeRanges) {
    struct Case {
        int type;
        int state;
        bool canMove;
        bool canBePowerPop;
        bool isFinal;
    };
    // Pairs of rows mark where an answer flips. Type 7 is final in state 2 but not in 1, type 13
    // only from 3 on the rows given, and 1007 is final in state 0 but not in 1. The power-pop
    // predicate takes no state, so both rows of a type expect the same answer.
    const std::vector<Case> cases = {
        {2, 0, true, true, true},       {2, 1, true, true, true},
        {2, -1, false, true, false},    {1001, 0, true, true, true},
        {1003, 0, true, true, true},    {1004, 0, false, false, false},
        {1007, 0, false, true, true},   {1007, 1, false, true, false},
        {1008, 0, false, true, false},  {1009, 0, false, true, false},
        {1010, 0, false, false, false}, {1021, 0, false, true, false},
        {1023, 0, false, true, false},  {1031, 0, false, true, false},
        {1101, 0, true, false, true},   {1101, 1, true, false, false},
        {1201, 0, false, false, true},  {1301, 0, true, false, true},
        {1302, 0, true, false, true},   {7, 1, false, false, false},
        {7, 2, false, false, true},     {13, 2, false, false, false},
        {13, 3, false, false, true},    {11, 0, false, false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(passmode::candyCanMove(c.type, c.state), c.canMove) << c.type << "/" << c.state;
        EXPECT_EQ(passmode::candyCanBePowerPop(c.type), c.canBePowerPop) << c.type;
        EXPECT_EQ(passmode::candyIsFinalState(c.type, c.state), c.isFinal)
            << c.type << "/" << c.state;
    }
    Candy* sleeping = Candy::create(4, passmode::kStateSleeping);
    ASSERT_NE(sleeping, nullptr);
    EXPECT_TRUE(sleeping->isNormalType());
    EXPECT_TRUE(sleeping->isCanMatchType());
    EXPECT_TRUE(sleeping->canMove());
    EXPECT_TRUE(sleeping->isFinalState());
    EXPECT_TRUE(shows(sleeping, "syms/3.png")) << "a sleeping candy looks like a plain one";
}

TEST_F(CandyTest, ACellIsNumberedColumnByColumn) {
    Candy* candy = Candy::create(1, 0);
    ASSERT_NE(candy, nullptr);
    // Fractions are cut off, not rounded: 4.9 becomes column 4 and 2.2 row 2. With nine cells to a
    // column the index is 4 * 9 + 2 = 38.
    candy->setCell(4.9f, 2.2f);
    EXPECT_EQ(candy->getX(), 4);
    EXPECT_EQ(candy->getY(), 2);
    EXPECT_EQ(candy->getIdx(), 38);
    EXPECT_FALSE(candy->isFalling()) << "a new piece rests";
}

TEST_F(CandyTest, PowerHintsShowTheIconOfThePieceAGroupWouldMake) {
    Candy* fresh = Candy::create(1, 0);
    ASSERT_NE(fresh, nullptr);
    // Kind 0 on a piece that never had a hint must leave neither an icon pointer nor a child
    // sprite.
    fresh->setPowerHint(0);
    EXPECT_EQ(fresh->getPowerHintIcon(), nullptr);
    EXPECT_EQ(fresh->getChildrenCount(), 0u) << "the icon made for it is gone again";

    Candy* candy = Candy::create(2, 0);
    ASSERT_NE(candy, nullptr);
    candy->setPowerHint(1002);
    ASSERT_NE(candy->getPowerHintIcon(), nullptr);
    EXPECT_TRUE(shows(candy->getPowerHintIcon(), "syms/icon_bomb.png"));
    EXPECT_EQ(candy->getPowerHintIcon()->getLocalZOrder(), Candy::kHintZOrder);
    candy->setPowerHint(7);
    EXPECT_TRUE(shows(candy->getPowerHintIcon(), "syms/icon_bomb.png")) << "unknown kinds";
    candy->setPowerHint(1001);
    EXPECT_TRUE(shows(candy->getPowerHintIcon(), "syms/icon_thunder.png"));
    candy->setPowerHint(1003);
    EXPECT_TRUE(shows(candy->getPowerHintIcon(), "syms/icon_color.png"));
    // The pointer and the child have to go together; a pointer kept after the sprite is detached
    // could dangle.
    candy->setPowerHint(0);
    EXPECT_EQ(candy->getPowerHintIcon(), nullptr);
    EXPECT_EQ(candy->getChildrenCount(), 0u);
}

TEST_F(CandyTest, ARemovedPieceShrinksAwayAndLeavesItsParent) {
    Candy* candy = Candy::create(5, 0);
    ASSERT_NE(candy, nullptr);
    scene->addChild(candy);
    candy->remove();
    // Nine frames land in the middle of the shrinking, so the scale lies strictly between 0 and 1
    // and the piece still has its parent. Ten more reach the end, and from then on only the scene
    // is asked, because the piece may be freed once its parent lets go.
    driver.stepFrames(9);
    EXPECT_EQ(candy->getParent(), scene);
    EXPECT_LT(candy->getScale(), 1.0f);
    EXPECT_GT(candy->getScale(), 0.0f);
    driver.stepFrames(10);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

}  // namespace
