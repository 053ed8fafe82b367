/*
 * Checks the screen size and the safe area derived from it, from the default without a registered
 * screen to sizes and insets that make no sense.
 */
#include "platform/screen/Screen.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/World.h"

using namespace platform;

namespace {

TEST(ScreenTest, HeadlessDefaultIsPortraitWithTheWholeScreenSafe) {
    World world;
    const Screen& s = Screen::Of(world);
    EXPECT_EQ(s.Width(), 720);
    EXPECT_EQ(s.Height(), 1280);
    ScreenRect safe = s.SafeArea();
    EXPECT_EQ(safe.x, 0);
    EXPECT_EQ(safe.y, 0);
    EXPECT_EQ(safe.width, 720);
    EXPECT_EQ(safe.height, 1280);
}

TEST(ScreenTest, TheWorldsScreenServiceWins) {
    World world;
    Screen screen;
    screen.SetSize(1080, 2340);
    const ServiceRegistration served = world.RegisterService(screen);
    EXPECT_EQ(&Screen::Of(world), &screen);
    EXPECT_EQ(Screen::Of(world).Height(), 2340);
}

TEST(ScreenTest, InsetsShapeTheSafeAreaAndFollowResizes) {
    Screen s;
    s.SetSafeAreaInsets({0, 60, 0, 120});
    ScreenRect r = s.SafeArea();
    EXPECT_EQ(r.y, 60);
    // Both vertical insets come off the height, 60 + 120 = 180. They stay in pixels after the
    // resize, which leaves 720 - 180 = 540.
    EXPECT_EQ(r.height, 1280 - 180);
    s.SetSize(1280, 720);
    r = s.SafeArea();
    EXPECT_EQ(r.width, 1280);
    EXPECT_EQ(r.height, 720 - 180);
}

TEST(ScreenTest, OversizedOrBadInsetsNeverGiveANegativeArea) {
    Screen s;
    s.SetSize(100, 100);
    // 80 + 80 exceeds the width of 100, so the two insets meet at 50 with no width left. The
    // negative one and NAN count as 0.
    s.SetSafeAreaInsets({80, -5, 80, NAN});
    ScreenRect r = s.SafeArea();
    EXPECT_NEAR(r.x, 50, 1e-4);
    EXPECT_NEAR(r.width, 0, 1e-4);
    EXPECT_EQ(r.y, 0);
    EXPECT_EQ(r.height, 100);
    s.SetSize(0, -3);
    EXPECT_EQ(s.Width(), 1);
    EXPECT_EQ(s.Height(), 1);
}

}  // namespace
