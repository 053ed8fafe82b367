/*
 * Checks that the paramotor turns its propeller and shows its wind from collection until it is
 * dropped, and that both stop at once on the drop. ParamotorScene supplies a spawned paramotor, a
 * plain object as its mount, and direct references to the propeller and the wind object. The spin
 * is measured by comparing the propeller's local rotation before and after a short run. A separate
 * test reads material alpha to make sure the parts behind the crew can be seen through.
 */
#include "vehicle/Paramotor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/MeshRenderer.h"
#include "tests/vehicle/VehicleTestWorld.h"

using platform::SceneObject;
using vehicle_test::Must;
using vehicle_test::VehicleWorld;

namespace {

// Each reference is initialised from a member above it, so the declaration order matters: world,
// spawned object, component, then the objects the component points to.
struct ParamotorScene {
    VehicleWorld v;
    SceneObject& mount = v.world.CreateObject("ParamotorMount");
    SceneObject& object = v.Spawn("templates/vehicle/Paramotor", {0, 0, 8});
    Paramotor& paramotor = Must(object.GetComponent<Paramotor>());
    SceneObject& propeller = Must(paramotor.Propeller(), "propeller");
    SceneObject& wind = Must(paramotor.WindFX(), "wind");

    ParamotorScene() {
        mount.SetPosition({0, 2, 2});
        v.Frame();
    }
};

}  // namespace

TEST(ParamotorTest, ContentSetsTheAuthoredFieldsUnderTheirNamesInDeclaredOrder) {
    EXPECT_EQ(vehicle_test::OwnFieldNames(Paramotor::StaticType()), (std::vector<std::string>{"propeller", "windFX"}));
    EXPECT_EQ(vehicle_test::MissingOperations(Paramotor::StaticType(), {"OnCollected", "OnDropped"}),
              std::vector<std::string>{});
}

TEST(ParamotorTest, MountedItShowsItsWindAndTurnsItsPropellerAbout895DegreesPerSecondAboutItsOwnY) {
    ParamotorScene s;
    EXPECT_FALSE(s.wind.ActiveSelf());
    EXPECT_FALSE(s.paramotor.IsSpinning());
    s.paramotor.OnCollected(&s.mount);
    EXPECT_TRUE(s.wind.ActiveSelf());
    EXPECT_TRUE(s.paramotor.IsSpinning());
    s.v.Run(0.5f);
    for (int i = 0; i < 3; ++i) {
        const platform::Quat before = s.propeller.LocalRotation();
        // The sample is kept short because two rotations cannot show whole turns: 0.1 s at 895
        // degrees per second gives 89.5, while 0.5 s would give 447.5 and look like 87.5.
        s.v.Run(0.1f);
        EXPECT_NEAR(vehicle_test::TurnedDegrees(before, s.propeller.LocalRotation()), 89.5f, 0.5f);
        EXPECT_NEAR(vehicle_test::LocalTurnAxis(before, s.propeller.LocalRotation()).y, 1.0f, 1e-3f);
    }
}

TEST(ParamotorTest, DroppedItsPropellerStandsStillAndItsWindIsOffAtOnce) {
    ParamotorScene s;
    s.paramotor.OnCollected(&s.mount);
    s.v.Run(0.5f);
    s.paramotor.OnDropped();
    EXPECT_FALSE(s.wind.ActiveSelf());
    EXPECT_FALSE(s.paramotor.IsSpinning());
    const platform::Quat stopped = s.propeller.LocalRotation();
    s.v.Run(0.5f);
    // A propeller still turning at 895 degrees per second would be 87.5 degrees past a full turn
    // after 0.5 s, so it could not match by chance.
    EXPECT_EQ(s.propeller.LocalRotation(), stopped);
}

TEST(ParamotorTest, DroppingBeforeAnyCollectionHasNoSpinToStop) {
    ParamotorScene s;
    const platform::Quat still = s.propeller.LocalRotation();
    // Nothing was collected, so the drop has to cope with a spin that was never started and leave
    // the propeller as it was.
    s.paramotor.OnDropped();
    s.v.Run(0.3f);
    EXPECT_EQ(s.propeller.LocalRotation(), still);
    EXPECT_FALSE(s.wind.ActiveSelf());
}

TEST(ParamotorTest, ItsCageAndBladesAreSeeThroughSoTheCrewSeatedInFrontStaysInSight) {
    VehicleWorld v;
    SceneObject& paramotor = v.Spawn("templates/vehicle/Paramotor");
    for (const char* part : {"Cage", "Propeller"}) {
        SCOPED_TRACE(part);
        std::vector<platform::MeshRenderer*> shapes;
        Must(paramotor.Find(part), part).GetComponentsInChildren(shapes);
        int seeThrough = 0;
        for (const platform::MeshRenderer* shape : shapes)
            if (Must(shape->SharedMaterial(), "material").MainColor().a < 0.6f) ++seeThrough;
        EXPECT_GE(seeThrough, 2) << "the hoop or blades that stand behind the crew";
        // Converted to std::string because comparing two const char pointers would compare
        // addresses and not text. The propeller may keep some opaque shapes as long as two are
        // see-through; the cage may not.
        if (std::string(part) == "Cage") {
            EXPECT_EQ(seeThrough, static_cast<int>(shapes.size())) << "every bar of the cage";
        }
    }
}
