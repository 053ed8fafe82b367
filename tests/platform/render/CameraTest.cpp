/*
 * Checks which aspect ratio a camera reports and how it treats unusable lens values. A fixed
 * aspect wins over the registered screen, which in turn wins over the headless default.
 */
#include "platform/render/Camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/World.h"
#include "platform/screen/Screen.h"

using namespace platform;

namespace {

TEST(CameraTest, AspectFollowsTheScreenUntilFixed) {
    World world;
    Camera& camera = world.CreateObject("Eye").AddComponent<Camera>();
    EXPECT_FLOAT_EQ(camera.Aspect(), 720.0f / 1280.0f) << "headless default: portrait 720 x 1280";
    Screen screen;
    screen.SetSize(1920, 1080);
    // The returned handle keeps the screen registered; resetting it further down withdraws the
    // service and brings the default back.
    ServiceRegistration served = world.RegisterService(screen);
    EXPECT_FLOAT_EQ(camera.Aspect(), 1920.0f / 1080.0f);
    camera.SetAspect(0.5f);
    EXPECT_TRUE(camera.HasFixedAspect());
    EXPECT_FLOAT_EQ(camera.Aspect(), 0.5f);
    // Zero, negative, NaN and infinite ratios must neither replace the fixed 0.5 nor clear it.
    for (float bad : {0.0f, -1.0f, NAN, INFINITY}) camera.SetAspect(bad);
    EXPECT_FLOAT_EQ(camera.Aspect(), 0.5f) << "bad ratios are ignored";
    camera.ResetAspect();
    EXPECT_FLOAT_EQ(camera.Aspect(), 1920.0f / 1080.0f);
    served.Reset();
    EXPECT_FLOAT_EQ(camera.Aspect(), 720.0f / 1280.0f) << "back to the headless default once the screen is gone";
}

TEST(CameraTest, BadLensValuesAreRefused) {
    World world;
    Camera& camera = world.CreateObject("Eye").AddComponent<Camera>();
    // Near beyond far, then a negative near: each pair is refused whole, so both planes keep their
    // defaults.
    camera.SetClipPlanes(5, 1);
    camera.SetClipPlanes(-1, 10);
    EXPECT_FLOAT_EQ(camera.NearClipPlane(), 0.3f);
    EXPECT_FLOAT_EQ(camera.FarClipPlane(), 1000.0f);
    // Too wide an angle is clamped to 179, while NaN is ignored and leaves that 179 in place.
    camera.SetFieldOfView(500);
    EXPECT_FLOAT_EQ(camera.FieldOfView(), 179.0f);
    camera.SetFieldOfView(NAN);
    EXPECT_FLOAT_EQ(camera.FieldOfView(), 179.0f);
    Matrix4 p = camera.ProjectionMatrix(1.0f);
    for (float v : p.m) EXPECT_TRUE(std::isfinite(v));
}

}  // namespace
