/*
 * Checks that CameraAspectSetter copies a shared FloatVariable into its camera's aspect when the
 * object wakes, and that it leaves the camera unfixed when no variable is assigned.
 */
#include "economy/CameraAspectSetter.h"

#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/reflect/FieldAccess.h"

using GameAssets::Scripts::UI::CameraAspectSetter;
using ZentroFramework::Events::FloatVariable;

TEST(CameraAspectSetterTest, FixesItsCamerasAspectOnceWhenItWakes) {
    platform::World world;
    auto& aspect = world.Assets().Create<FloatVariable>("aspect");
    aspect.SetValue(0.5f);
    platform::SceneObject& o = world.CreateObject("Camera");
    // Held inactive so that the setter does not wake before its variable is assigned.
    o.SetActive(false);
    auto& camera = o.AddComponent<platform::Camera>();
    auto& setter = o.AddComponent<CameraAspectSetter>();
    ASSERT_TRUE(platform::FieldAccess(setter).Set("aspect", &aspect).Ok());
    EXPECT_FALSE(camera.HasFixedAspect());
    o.SetActive(true);
    EXPECT_FLOAT_EQ(camera.Aspect(), 0.5f);
    aspect.SetValue(2.0f);
    world.Frame(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(camera.Aspect(), 0.5f) << "later changes of the value are not followed";
}

TEST(CameraAspectSetterTest, WithoutAValueTheScreenDecides) {
    platform::World world;
    platform::SceneObject& o = world.CreateObject("Camera");
    auto& camera = o.AddComponent<platform::Camera>();
    // The object is already active and the aspect field was never set, so the setter has nothing
    // to copy.
    o.AddComponent<CameraAspectSetter>();
    EXPECT_FALSE(camera.HasFixedAspect());
}
