/*
 * Checks how a panel's anchors are fitted to the safe rectangle of a 720 by 1280 screen. Each test
 * builds a rig, sets insets on the screen service, runs frames so that the component makes its
 * check, then reads the anchors and the apply count. The count tells a fresh fit from a check that
 * found the rectangle unchanged, which the anchors alone could not show.
 */
#include "economy/SafeArea.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/World.h"
#include "platform/screen/Screen.h"

using GameAssets::Scripts::UI::SafeArea;

namespace {

// A panel fitted to the safe area of a world's screen, driven by the frame loop.
struct SafeAreaRig {
    SafeAreaRig() {
        platform::SceneObject& o = world.CreateObject("Panel");
        // The object stays inactive until both components are on it, so the panel is complete
        // before activation.
        o.SetActive(false);
        rect = &o.AddComponent<platform::RectTransform>();
        area = &o.AddComponent<SafeArea>();
        o.SetActive(true);
    }
    void Frame() { world.Frame(1.0f / 60.0f); }
    platform::World world;
    platform::Screen screen;
    platform::ServiceRegistration screenService = world.RegisterService<platform::Screen>(screen);
    platform::RectTransform* rect = nullptr;
    SafeArea* area = nullptr;
};

void ExpectAnchors(const platform::RectTransform& r, platform::Vec2 min, platform::Vec2 max) {
    EXPECT_FLOAT_EQ(r.AnchorMin().x, min.x);
    EXPECT_FLOAT_EQ(r.AnchorMin().y, min.y);
    EXPECT_FLOAT_EQ(r.AnchorMax().x, max.x);
    EXPECT_FLOAT_EQ(r.AnchorMax().y, max.y);
}

}  // namespace

TEST(SafeAreaTest, AnchorsFollowTheSafeRectangleAsFractionsOfTheScreen) {
    struct Case {
        platform::SafeAreaInsets insets;
        platform::Vec2 min;
        platform::Vec2 max;
    };
    // Insets read left, bottom, right, top. In the third row 72 / 720 gives a minimum x of 0.1, 64
    // / 1280 a minimum y of 0.05, and (720 - 36) / 720 a maximum x of 0.95.
    const std::vector<Case> cases = {
        {{0, 0, 0, 0}, {0, 0}, {1, 1}},
        {{0, 0, 0, 128}, {0, 0}, {1, 0.9f}},
        {{72, 64, 36, 0}, {0.1f, 0.05f}, {0.95f, 1}},
    };
    for (const Case& c : cases) {
        SafeAreaRig rig;
        rig.screen.SetSafeAreaInsets(c.insets);
        rig.Frame();
        rig.Frame();
        ExpectAnchors(*rig.rect, c.min, c.max);
        EXPECT_EQ(rig.area->ApplyCount(), 1) << "applied once, on the first check";
    }
}

TEST(SafeAreaTest, ReappliesOnlyWhenTheRectangleChangesAndNotAfterStop) {
    SafeAreaRig rig;
    rig.Frame();
    rig.Frame();
    ASSERT_EQ(rig.area->ApplyCount(), 1);
    rig.screen.SetSafeAreaInsets({0, 0, 0, 0});
    rig.Frame();
    EXPECT_EQ(rig.area->ApplyCount(), 1) << "the same rectangle is not applied again";
    rig.screen.SetSafeAreaInsets({0, 0, 0, 100});
    rig.Frame();
    EXPECT_EQ(rig.area->ApplyCount(), 2);
    ExpectAnchors(*rig.rect, {0, 0}, {1, 1180.0f / 1280.0f});
    rig.area->Stop();
    // Had the check still been running, this bottom inset would have moved the minimum y to 200 /
    // 1280 = 0.15625.
    rig.screen.SetSafeAreaInsets({0, 200, 0, 0});
    rig.Frame();
    EXPECT_EQ(rig.area->ApplyCount(), 2);
    ExpectAnchors(*rig.rect, {0, 0}, {1, 1180.0f / 1280.0f});
}

TEST(SafeAreaTest, AScreenSizeChangeThatKeepsTheRectangleDoesNotReapply) {
    SafeAreaRig rig;
    rig.Frame();
    rig.Frame();
    const int applied = rig.area->ApplyCount();
    const platform::ScreenRect before = rig.area->LastSafeArea();
    // Growing the screen by exactly the top inset leaves the safe rectangle where it was.
    rig.screen.SetSafeAreaInsets({0, 0, 0, 40});
    rig.screen.SetSize(720, 1320);
    ASSERT_EQ(rig.area->GetSafeArea().height, before.height);
    rig.Frame();
    EXPECT_EQ(rig.area->ApplyCount(), applied);
}
