/*
 * Checks how anchors, pivot, position and size delta turn into a pixel rectangle, first for a lone
 * transform inside a given parent rectangle, then for objects nested under a canvas in a world.
 * The y axis points up, and a rectangle's x and y are its lower left corner. On each axis the size
 * is the anchor span plus the size delta, and the pivot decides which point of the rectangle the
 * position places.
 */
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/screen/Screen.h"
#include "platform/ui/Canvas.h"

using namespace platform;

namespace {

void ExpectRect(const ScreenRect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3);
    EXPECT_NEAR(r.y, y, 1e-3);
    EXPECT_NEAR(r.width, w, 1e-3);
    EXPECT_NEAR(r.height, h, 1e-3);
}

struct LayoutCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, position, size;
    ScreenRect expected;  // inside a 200 x 100 parent at (10, 20), one pixel per unit
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class RectLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(RectLayoutTest, PlacesTheRectangleInsideItsParent) {
    const LayoutCase& c = GetParam();
    RectTransform rt;
    rt.SetAnchorMin(c.anchorMin);
    rt.SetAnchorMax(c.anchorMax);
    rt.SetPivot(c.pivot);
    rt.SetAnchoredPosition(c.position);
    rt.SetSizeDelta(c.size);
    ExpectRect(rt.RectIn({10, 20, 200, 100}, 1), c.expected.x, c.expected.y, c.expected.width, c.expected.height);
}

// TopLeftPivot: the anchor is the parent's top left corner (10, 120), the offset (4, -4) puts the
// pivot at (14, 116), and the 10-high rectangle hangs below it from y = 106. StretchedInset: the
// size is 200 - 20 by 100 - 10, and the centred pivot splits the loss evenly, moving the corner to
// (20, 25).
INSTANTIATE_TEST_SUITE_P(
    Anchors, RectLayoutTest,
    ::testing::Values(
        LayoutCase{"Centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 20}, {90, 60, 40, 20}},
        LayoutCase{"Moved", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {5, -10}, {40, 20}, {95, 50, 40, 20}},
        LayoutCase{"TopLeftPivot", {0, 1}, {0, 1}, {0, 1}, {4, -4}, {30, 10}, {14, 106, 30, 10}},
        LayoutCase{"Stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {10, 20, 200, 100}},
        LayoutCase{"StretchedInset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}, {20, 25, 180, 90}},
        LayoutCase{"TopBar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 30}, {10, 90, 200, 30}},
        LayoutCase{"RightHalf", {0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {110, 20, 100, 100}}),
    [](const ::testing::TestParamInfo<LayoutCase>& c) { return std::string(c.param.name); });

TEST(RectTransformTest, OffsetsMoveOneCornerAndKeepTheOther) {
    RectTransform rt;
    rt.SetAnchorMin({0, 0});
    rt.SetAnchorMax({1, 1});
    // An off-centre pivot makes the test stricter: moving one corner changes the size, and the
    // position must shift by the pivot's share for the other corner to stay put.
    rt.SetPivot({0.25f, 0.75f});
    rt.SetSizeDelta({0, 0});
    const Vec2 parent{200, 100};
    rt.SetOffsetMin({10, 5}, parent);
    EXPECT_EQ(rt.OffsetMin(parent), (Vec2{10, 5}));
    EXPECT_EQ(rt.OffsetMax(parent), (Vec2{0, 0}));
    rt.SetOffsetMax({-20, -15}, parent);
    EXPECT_EQ(rt.OffsetMin(parent), (Vec2{10, 5}));
    EXPECT_EQ(rt.OffsetMax(parent), (Vec2{-20, -15}));
    ExpectRect(rt.RectIn({0, 0, 200, 100}, 1), 10, 5, 170, 80);
}

TEST(RectTransformTest, StretchFillsWithInsets) {
    RectTransform rt;
    // The first pair insets the left and bottom, the second the right and top: 100 - 8 - 16 = 76
    // wide and 50 - 4 - 2 = 44 high.
    rt.Stretch({8, 4}, {16, 2});
    ExpectRect(rt.RectIn({0, 0, 100, 50}, 1), 8, 4, 76, 44);
}

TEST(RectTransformTest, CanvasUnitsScaleToPixels) {
    RectTransform rt;
    rt.SetAnchoredPosition({10, 0});
    rt.SetSizeDelta({50, 20});
    ExpectRect(rt.RectIn({0, 0, 400, 400}, 2), 200 + 20 - 50, 200 - 20, 100, 40);
}

// Safe-area fitting sets the anchors from the safe rectangle over the screen size; a full safe area gives (0,0)-(1,1).
TEST(RectTransformTest, SafeAreaAnchorsFitThePanelToTheSafeRectangle) {
    World world;
    Screen screen;
    screen.SetSize(1000, 2000);
    // The second inset is the bottom and the fourth the top, so the safe area starts at y = 100
    // and is 2000 - 100 - 200 = 1700 high.
    screen.SetSafeAreaInsets({0, 100, 0, 200});
    const ServiceRegistration served = world.RegisterService(screen);
    SceneObject& canvas = world.CreateObject("Canvas");
    // A reference equal to the screen size keeps one pixel per unit.
    canvas.AddComponent<Canvas>().SetReferenceResolution({1000, 2000});
    SceneObject& panel = canvas.CreateChild("Panel");
    auto& rt = panel.AddComponent<RectTransform>();
    rt.Stretch();
    ScreenRect safe = screen.SafeArea();
    rt.SetAnchorMin({safe.x / 1000.0f, safe.y / 2000.0f});
    rt.SetAnchorMax({(safe.x + safe.width) / 1000.0f, (safe.y + safe.height) / 2000.0f});
    ExpectRect(rt.ScreenRectOn(screen), 0, 100, 1000, 1700);
    SceneObject& child = panel.CreateChild("TopLeft");
    auto& corner = child.AddComponent<RectTransform>();
    corner.SetAnchorMin({0, 1});
    corner.SetAnchorMax({0, 1});
    corner.SetPivot({0, 1});
    corner.SetSizeDelta({100, 50});
    // The panel's top edge is at 100 + 1700 = 1800, and the child hangs 50 down from it.
    ExpectRect(corner.ScreenRectOn(screen), 0, 1750, 100, 50);
}

TEST(RectTransformTest, LocalScaleGrowsAboutThePivot) {
    World world;
    SceneObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    SceneObject& badge = canvas.CreateChild("Badge");
    auto& rt = badge.AddComponent<RectTransform>();
    rt.SetSizeDelta({100, 100});
    badge.SetLocalScale({2, 0.5f, 1});
    // No screen is registered here, and the expected centre (360, 640) is that of a 720 x 1280
    // screen. The scale turns 100 x 100 into 200 x 50 around that centre.
    ExpectRect(rt.ScreenRectOn(Screen::Of(world)), 360 - 100, 640 - 25, 200, 50);
}

}  // namespace
