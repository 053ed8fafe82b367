// A race on a level large enough for the broadphase's index runs exactly as it does on Bullet's own trees.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "host/GameHost.h"
#include "platform/core/FindComponents.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "tests/host/SteadyRace.h"

namespace {

/// Every rigid body's pose and velocity, bit for bit, frame after frame, and the contacts that began or ended.
std::vector<float> RaceRecord(int level, int indexFrom, int frames, bool& indexed) {
    GameHost::Options o;
    o.contentDir = RACER_CONTENT_DIR;
    o.drawn = false;
    o.physics.broadphaseIndexFrom = indexFrom;
    GameHost game(o);
    EXPECT_TRUE(game.LoadLevel(level).Ok());
    std::unique_ptr<Autopilot> autopilot = steady_race::StartHeadless(game, 0.7f);
    EXPECT_NE(autopilot, nullptr);
    platform::World& world = game.GetWorld();
    std::vector<float> record;
    for (int f = 0; f < frames; ++f) {
        world.Frame(1.0f / 60.0f);
        for (const platform::Rigidbody* body : platform::FindComponents<platform::Rigidbody>(world)) {
            const platform::Vec3 p = body->Owner().Position();
            const platform::Vec3 v = body->Velocity();
            record.insert(record.end(), {p.x, p.y, p.z, v.x, v.y, v.z});
        }
        record.push_back(static_cast<float>(game.Physics().ContactChangeCount()));
    }
    indexed = game.Physics().BroadphaseIndexed();
    return record;
}

TEST(IndexedBroadphaseRaceTest, ALargeLevelRacesTheSameWithTheIndexAsWithout) {
    // Level 24 holds about 290 broadphase objects, past the index's default start.
    constexpr int kLevel = 24;
    constexpr int kFrames = 2400;
    bool withIndex = false, withoutIndex = true;
    const std::vector<float> indexed =
        RaceRecord(kLevel, platform::PhysicsSettings{}.broadphaseIndexFrom, kFrames, withIndex);
    const std::vector<float> plain = RaceRecord(kLevel, 1 << 30, kFrames, withoutIndex);
    ASSERT_TRUE(withIndex) << "the level must be large enough for the index to start";
    ASSERT_FALSE(withoutIndex);
    ASSERT_EQ(indexed.size(), plain.size());
    ASSERT_GT(indexed.size(), static_cast<size_t>(kFrames) * 7);
    EXPECT_EQ(std::memcmp(indexed.data(), plain.data(), indexed.size() * sizeof(float)), 0)
        << "the race must not change by a bit";
    EXPECT_GT(indexed.back(), 10.0f) << "the race must have had contacts begin and end";
}

}  // namespace
