/*
 * Checks that building a physics world raises the physics library's own allocation count and that
 * an ordinary allocation leaves it alone.
 */
#include "platform/physics/LibraryAllocations.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/HeapCounter.h"
#include "tests/platform/physics/PhysicsTestWorld.h"

namespace {

TEST(LibraryAllocationsTest, ThePhysicsLibrarysOwnAllocationsAreCountedApart) {
    platform::CountLibraryAllocations();
    const platform::HeapCounts before = platform::HeapAllocations();
    {
        platform::World world;
        platform::PhysicsWorld physics(world);
        world.CreateObject("box").AddComponent<platform::BoxCollider>();
        world.RunFrames(2, world.Time().fixedDeltaTime);
        EXPECT_EQ(physics.ColliderCount(), 1u);
    }
    // Read after the world is gone: the count is a running total that freeing does not lower.
    const platform::HeapCounts built = platform::HeapAllocations();
    EXPECT_GT(built.physics, before.physics) << "a physics world and a box shape come from the library's allocator";
    // Made after the second reading, so it is the only allocation in question.
    auto unrelated = std::make_unique<int>(4);
    EXPECT_EQ(platform::HeapAllocations().physics, built.physics) << "operator new is not the library's";
}

}  // namespace
