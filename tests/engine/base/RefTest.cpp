/*
 * Follows the reference count of a counted object through autorelease, retain, release and the
 * smart pointer, using a probe whose destructor raises a shared counter. The pool owns the one
 * reference of a new autoreleased object, so a drain destroys it unless someone else has retained
 * it. The counter is static, so the fixture clears it before each test.
 */
#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace {

// Counts destructions so a test sees exactly when the last reference went.
class Probe : public engine::Ref {
public:
    static int destroyed;
    bool init() { return true; }
    ~Probe() override { ++destroyed; }
};
int Probe::destroyed = 0;

class RefTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Drains before zeroing: a probe left in the pool by earlier code would otherwise be
        // counted in this test.
        engine::AutoreleasePool::getInstance().drain();
        Probe::destroyed = 0;
    }
};

TEST_F(RefTest, AutoreleasedObjectLivesUntilTheDrain) {
    Probe* probe = engine::createAutoreleased<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->getReferenceCount(), 1u);
    EXPECT_TRUE(engine::AutoreleasePool::getInstance().contains(probe));
    EXPECT_EQ(Probe::destroyed, 0);
    engine::AutoreleasePool::getInstance().drain();
    EXPECT_EQ(Probe::destroyed, 1);
}

TEST_F(RefTest, RetainedObjectOutlivesTheDrainUntilItsRelease) {
    Probe* probe = engine::createAutoreleased<Probe>();
    probe->retain();
    engine::AutoreleasePool::getInstance().drain();
    EXPECT_EQ(Probe::destroyed, 0);
    EXPECT_EQ(probe->getReferenceCount(), 1u);
    probe->release();
    EXPECT_EQ(Probe::destroyed, 1);
}

TEST_F(RefTest, RefPtrHoldsOneReferenceAcrossCopiesAndMoves) {
    engine::RefPtr<Probe> held;
    {
        engine::RefPtr<Probe> first(engine::createAutoreleased<Probe>());
        engine::AutoreleasePool::getInstance().drain();
        EXPECT_EQ(first->getReferenceCount(), 1u);
        engine::RefPtr<Probe> copy = first;
        EXPECT_EQ(first->getReferenceCount(), 2u);
        // The move hands over the copy's reference, so the count stays at 2, for first and held.
        // Leaving the block drops first, and held alone keeps the probe alive.
        held = std::move(copy);
        EXPECT_EQ(held->getReferenceCount(), 2u);
    }
    EXPECT_EQ(Probe::destroyed, 0);
    held.reset();
    EXPECT_EQ(Probe::destroyed, 1);
}

}  // namespace
