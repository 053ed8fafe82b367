/*
 * Checks that a mounted saw takes its larger scale at once and that its blades keep spinning, even
 * after it is dropped. SawScene records the local rotations of the blades, runs the world for a
 * moment and compares, and both spin tests share that helper. Unlike the paramotor's propeller,
 * the blades are expected to go on turning during the fall.
 */
#include "vehicle/SawContainer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/vehicle/VehicleTestWorld.h"

using platform::SceneObject;
using platform::Vec3;
using vehicle_test::Must;
using vehicle_test::VehicleWorld;

namespace {

struct SawScene {
    VehicleWorld v;
    SceneObject& mount = v.world.CreateObject("SawMount");
    SceneObject& object = v.Spawn("templates/vehicle/Saw", {0, 0, 8});
    SawContainer& saw = Must(object.GetComponent<SawContainer>());

    SawScene() {
        mount.SetPosition({0, 1, 3});
        v.Frame();
    }
    // Returns copies in the order of SawModels, so a list taken before a run can be compared index
    // by index with one taken after it.
    std::vector<platform::Quat> BladeRotations() {
        std::vector<platform::Quat> r;
        for (const auto& b : saw.SawModels()) r.push_back(Must(b.Get(), "blade").LocalRotation());
        return r;
    }
    void ExpectBladesTurnAt895DegreesPerSecondAboutTheirOwnX() {
        const auto before = BladeRotations();
        // Moves the world on by 0.1 s, so the caller's clock advances too; 895 * 0.1 gives the
        // 89.5 degrees expected below.
        v.Run(0.1f);
        const auto after = BladeRotations();
        ASSERT_EQ(after.size(), before.size());
        for (size_t i = 0; i < before.size(); ++i) {
            EXPECT_NEAR(vehicle_test::TurnedDegrees(before[i], after[i]), 89.5f, 0.5f) << "blade " << i;
            EXPECT_NEAR(vehicle_test::LocalTurnAxis(before[i], after[i]).x, 1.0f, 1e-3f) << "blade " << i;
        }
    }
};

}  // namespace

TEST(SawContainerTest, ContentSetsTheAuthoredFieldsUnderTheirNamesInDeclaredOrder) {
    EXPECT_EQ(vehicle_test::OwnFieldNames(SawContainer::StaticType()), (std::vector<std::string>{"sawModels"}));
    EXPECT_EQ(vehicle_test::MissingOperations(SawContainer::StaticType(), {"OnCollected", "OnDropped"}),
              std::vector<std::string>{});
}

TEST(SawContainerTest, MountedItIsAtScaleOneAndAHalfAtOnceAndEveryBladeSpins) {
    SawScene s;
    // Guards the spin check: with no blades the helper's loop would run zero times and pass.
    ASSERT_EQ(s.saw.SawModels().size(), 2u);
    s.saw.OnCollected(&s.mount);
    EXPECT_EQ(s.object.LocalScale(), (Vec3{1.5f, 1.5f, 1.5f}));
    s.v.Run(0.2f);
    s.ExpectBladesTurnAt895DegreesPerSecondAboutTheirOwnX();
}

TEST(SawContainerTest, DroppedItsBladesKeepTurningWhileItFalls) {
    SawScene s;
    s.saw.OnCollected(&s.mount);
    s.v.Run(0.4f);
    s.saw.OnDropped();
    s.v.Run(0.3f);
    // Samples from 0.3 s to 0.4 s after the drop, well before a dropped part goes inactive at one
    // second.
    s.ExpectBladesTurnAt895DegreesPerSecondAboutTheirOwnX();
    EXPECT_EQ(s.object.LocalScale(), (Vec3{1.5f, 1.5f, 1.5f}));
}
