/*
 * Drives a Joystick with simulated fingers and reads back its axes, which are the finger's offset
 * divided by the radius and limited to length 1. The finger calls only queue input; running a
 * frame is what brings it to the stick, so the tests call Frame before they check. The fixture
 * shares one world, one touch service and one stick with a 300 by 300 area and radius 100.
 */
#include "platform/input/Joystick.h"

#include <gtest/gtest.h>

#include "platform/core/World.h"

using namespace platform;

namespace {

class JoystickTest : public ::testing::Test {
protected:
    void SetUp() override {
        stick.SetArea({0, 0, 300, 300});
        stick.SetRadius(100);
    }
    void Frame() { world.Frame(1.0f / 60.0f); }

    World world;
    // The touch service is up before the stick is enabled, as at game start.
    TouchService touch{world};
    // Members are built in this order and destroyed in reverse, so the service and the world exist
    // before the stick is added.
    Joystick& stick = world.CreateObject("stick").AddComponent<Joystick>();
};

}  // namespace

TEST_F(JoystickTest, AFingerDownInsideTheAreaDrivesBothAxes) {
    touch.PressFinger(0, {150, 150});
    Frame();
    EXPECT_TRUE(stick.IsHeld());
    EXPECT_EQ(stick.Direction(), (Vec2{0, 0}));
    touch.MoveFinger(0, {200, 120});
    Frame();
    // The stick's centre is where the finger came down: (200 - 150) / 100 = 0.5 and (120 - 150) /
    // 100 = -0.3.
    EXPECT_NEAR(stick.Horizontal(), 0.5f, 1e-5f);
    EXPECT_NEAR(stick.Vertical(), -0.3f, 1e-5f);
}

TEST_F(JoystickTest, DeflectionIsClampedToTheRadius) {
    touch.PressFinger(0, {100, 100});
    Frame();
    touch.MoveFinger(0, {400, 500});  // far outside: 300 right, 400 up
    Frame();
    // The offset (300, 400) has length 500, so it is cut to length 1 with its direction kept:
    // (0.6, 0.8).
    EXPECT_NEAR(stick.Horizontal(), 0.6f, 1e-5f);
    EXPECT_NEAR(stick.Vertical(), 0.8f, 1e-5f);
}

TEST_F(JoystickTest, FingersOutsideTheAreaAreIgnoredAndASecondFingerCannotSteal) {
    touch.PressFinger(0, {500, 500});
    Frame();
    EXPECT_FALSE(stick.IsHeld());
    // Finger 1 takes the stick. Finger 2 then moves 200 to the right without effect, and only
    // finger 1's 50 upwards counts, giving (0, 0.5).
    touch.PressFinger(1, {50, 50});
    Frame();
    touch.PressFinger(2, {60, 60});
    touch.MoveFinger(2, {260, 60});
    touch.MoveFinger(1, {50, 100});
    Frame();
    EXPECT_NEAR(stick.Horizontal(), 0.0f, 1e-5f);
    EXPECT_NEAR(stick.Vertical(), 0.5f, 1e-5f);
}

TEST_F(JoystickTest, LiftingTheFingerCentresTheStick) {
    touch.PressFinger(0, {100, 100});
    Frame();
    touch.MoveFinger(0, {150, 100});
    Frame();
    EXPECT_GT(stick.Horizontal(), 0.0f);
    touch.ReleaseFinger(0);
    Frame();
    EXPECT_FALSE(stick.IsHeld());
    EXPECT_EQ(stick.Direction(), (Vec2{0, 0}));
}

TEST_F(JoystickTest, FixedModeMeasuresFromTheAreaCentre) {
    auto& fixed = world.CreateObject("fixed").AddComponent<Joystick>();
    const auto* type = reflect::TypeRegistry::Instance().Find("Joystick");
    ASSERT_NE(type, nullptr);
    // The mode is set through its reflected field, whose address is worked out from an Object
    // pointer, hence the cast of the stick first.
    const auto* mode = type->FindField("mode");
    ASSERT_NE(mode, nullptr);
    *static_cast<Joystick::Mode*>(mode->address(static_cast<Object*>(&fixed))) = Joystick::Mode::Fixed;
    fixed.SetArea({1000, 0, 200, 200});
    fixed.SetRadius(50);
    // The area's centre is (1100, 100), so this press is already 25 to the right; with radius 50
    // that gives 0.5 without any move.
    touch.PressFinger(0, {1125, 100});
    Frame();
    EXPECT_NEAR(fixed.Horizontal(), 0.5f, 1e-5f);
    EXPECT_NEAR(fixed.Vertical(), 0.0f, 1e-5f);
}

TEST_F(JoystickTest, SetAxesDrivesTheStickByCodeClampedToTheUnitCircle) {
    stick.SetAxes(0.3f, -0.4f);
    Frame();
    EXPECT_EQ(stick.Direction(), (Vec2{0.3f, -0.4f}));
    // Length 5 is scaled down to 1, and the result can be read without running a frame.
    stick.SetAxes(3, 4);
    EXPECT_NEAR(stick.Horizontal(), 0.6f, 1e-5f);
    EXPECT_NEAR(stick.Vertical(), 0.8f, 1e-5f);
}

TEST_F(JoystickTest, DisablingReleasesTheStick) {
    touch.PressFinger(0, {100, 100});
    touch.MoveFinger(0, {150, 100});
    Frame();
    touch.MoveFinger(0, {180, 100});
    Frame();
    stick.SetEnabled(false);
    EXPECT_EQ(stick.Direction(), (Vec2{0, 0}));
    EXPECT_FALSE(stick.IsHeld());
    EXPECT_EQ(touch.FingerDownListenerCount(), 0u);
}
