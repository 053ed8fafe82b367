#include "platform/input/TouchService.h"

#include <gtest/gtest.h>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

using namespace platform;

TEST(TouchServiceTest, InputSourcesArePolledBeforeRawInputIsApplied) {
    World world;
    TouchService touch{world};
    int polls = 0;
    rx::Subscription source = touch.AddInputSource([&] {
        ++polls;
        if (polls == 1) touch.PressFinger(0, {5, 5});
    });
    touch.BeginFrame(0.02f);
    EXPECT_EQ(touch.Fingers().size(), 1u);  // pressed by the source in the same frame
    source.Dispose();
    touch.BeginFrame(0.02f);
    EXPECT_EQ(polls, 1);
}

TEST(TouchServiceTest, FiltersSelectFingersAndTheirDelta) {
    World world;
    TouchService touch{world};
    SceneObject selectable("selectable");
    touch.PressFinger(0, {0, 0});
    touch.PressFinger(1, {0, 0}, true);
    touch.PressFinger(2, {0, 0}, false, 1);
    touch.BeginFrame(0.02f);
    touch.SetFingerSelection(2, &selectable);
    touch.MoveFinger(0, {10, 0});
    touch.MoveFinger(1, {50, 0});
    touch.MoveFinger(2, {30, 0});
    touch.BeginFrame(0.02f);
    EXPECT_EQ(touch.GetScreenDelta(), (Vec2{30, 0}));
    FingerFilter noGui;
    noGui.ignoreStartedOverGui = true;
    EXPECT_EQ(touch.GetScreenDelta(noGui), (Vec2{20, 0}));
    EXPECT_EQ(touch.GetFingers(noGui).size(), 2u);
    FingerFilter leftButton;
    leftButton.requiredMouseButtons = 1;
    EXPECT_EQ(touch.GetScreenDelta(leftButton), (Vec2{30, 0}));
    FingerFilter selected;
    selected.requiredSelectable = &selectable;
    EXPECT_EQ(touch.GetFingers(selected).size(), 1u);
    FingerFilter two;
    two.requiredFingerCount = 2;
    EXPECT_EQ(touch.GetScreenDelta(two), (Vec2{0, 0}));  // three fingers down
}
