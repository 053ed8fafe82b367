// Trigger pairs that rest keep their contacts without a new narrowphase test, seen through PhysicsWorld.
#include "platform/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "tests/platform/physics/PhysicsTestWorld.h"

using physics_test::For;
using physics_test::Log;
using physics_test::PhysicsTest;
using platform::BoxCollider;
using platform::SceneObject;
using platform::Vec3;

namespace {

class RestingPairTest : public PhysicsTest {
protected:
    /// A kinematic trigger box standing on the ground (its bottom face on the ground's top), recording its contacts.
    SceneObject& Marker() {
        SceneObject& marker = Box("Marker", {0, 0.5f, 0}, Vec3::One(), true);
        Body(marker, true);
        Record(marker);
        return marker;
    }
    // Counts the stays one by one, which `For` does not show: its result lists a run of equal
    // lines once.
    [[nodiscard]] long Stays() const { return std::count(log.begin(), log.end(), "Marker TriggerStay Ground"); }
};

}  // namespace

TEST_F(RestingPairTest, ARestingTriggerKeepsReportingStayWithoutRetestingThePair) {
    Ground();
    Marker();
    Steps(200);

    EXPECT_EQ(For(log, "Marker"), (Log{"Marker TriggerEnter Ground", "Marker TriggerStay Ground"}));
    EXPECT_EQ(Stays(), 199) << "one stay for every step after the first";
    // Resting from the third of 200 steps spares at most 198 tests; the bound of 190 leaves room
    // for a slightly later start.
    EXPECT_GT(physics->RestingPairSkipCount(), 190u) << "the pair rests from its third step on";
}

TEST_F(RestingPairTest, MovingEitherPartyOfARestingPairIsSeenAtTheNextStep) {
    struct Case {
        const char* name;
        std::function<void(SceneObject& marker, SceneObject& ground)> away;
        std::function<void(SceneObject& marker, SceneObject& ground)> back;
    };
    const Case cases[] = {
        {"the trigger moves",
         [](SceneObject& m, SceneObject&) {
             m.SetPosition({0, 3, 0});
         },
         [](SceneObject& m, SceneObject&) {
             m.SetPosition({0, 0.5f, 0});
         }},
        {"the ground moves",
         [](SceneObject&, SceneObject& g) {
             g.SetPosition({0, -5, 0});
         },
         [](SceneObject&, SceneObject& g) {
             g.SetPosition({0, -0.5f, 0});
         }},
        {"the trigger shrinks",
         [](SceneObject& m, SceneObject&) {
             // The centre stays at 0.5, so half the height lifts the bottom face to 0.25 with
             // neither object moved.
             m.GetComponent<BoxCollider>()->SetSize({1, 0.5f, 1});
         },
         [](SceneObject& m, SceneObject&) { m.GetComponent<BoxCollider>()->SetSize(Vec3::One()); }},
        {"the trigger lifts and turns",
         [](SceneObject& m, SceneObject&) {
             m.SetPosition({0, 1.3f, 0});
             // Turned 45 degrees, the unit box reaches about 0.707 below its centre, so at height
             // 1.3 its lowest edge is near 0.59, clear of the ground.
             m.SetRotation(platform::Quat::Euler(0, 0, 45));
         },
         [](SceneObject& m, SceneObject&) {
             m.SetPosition({0, 0.5f, 0});
             m.SetRotation(platform::Quat::Identity());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one world, so the previous row's pair goes before the same names are
        // built again; the first row finds nothing to destroy.
        for (SceneObject* o : {world.ActiveScene().Find("Marker"), world.ActiveScene().Find("Ground")})
            if (o) world.Destroy(o);
        // Lets the destruction play out before the log is cleared, so that what it reports stays
        // out of this row's log.
        Steps(1);
        log.clear();
        SceneObject& ground = Ground();
        SceneObject& marker = Marker();
        Steps(20);  // long enough to rest
        // Taken after the first rest, so the skips of those 20 steps cannot satisfy the check made
        // after the return.
        const uint64_t skippedBefore = physics->RestingPairSkipCount();
        c.away(marker, ground);
        // One step only: a pair still treated as resting would log another stay here instead of
        // the exit.
        Steps(1);
        EXPECT_EQ(log.back(), "Marker TriggerExit Ground");
        // These steps apart must log nothing for the marker, or the full sequence compared at the
        // end would not match.
        Steps(20);
        c.back(marker, ground);
        Steps(1);
        EXPECT_EQ(log.back(), "Marker TriggerEnter Ground");
        Steps(20);
        EXPECT_EQ(log.back(), "Marker TriggerStay Ground");
        EXPECT_GT(physics->RestingPairSkipCount(), skippedBefore) << "at rest again, the pair is spared again";
        EXPECT_EQ(For(log, "Marker"),
                  (Log{"Marker TriggerEnter Ground", "Marker TriggerStay Ground", "Marker TriggerExit Ground",
                       "Marker TriggerEnter Ground", "Marker TriggerStay Ground"}));
    }
}
