/*
 * Feeds finger events to the touch service and checks which of them become button clicks. Presses
 * and releases are queued between frames, and the event system acts on them when the world runs a
 * frame, so each test moves the finger first and calls Frame afterwards. A click needs a press and
 * a release that both land on the same usable button.
 */
#include "platform/ui/UiEventSystem.h"

#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

using namespace platform;

namespace {

// A 200 x 100 button in the middle of the headless 720 x 1280 screen.
class UiEventSystemTest : public ::testing::Test {
protected:
    // The members below are already built when this body runs, so the canvas and the click counter
    // can be used here.
    UiEventSystemTest() {
        canvas.AddComponent<Canvas>();
        SceneObject& o = canvas.CreateChild("Next");
        o.AddComponent<RectTransform>().SetSizeDelta({200, 100});
        image = &o.AddComponent<Image>();
        button = &o.AddComponent<Button>();
        button->SetTargetGraphic(image);
        button->OnClick().AddListener([this] { ++clicks; });
    }
    void Frame() { world.Frame(1.0f / 60.0f); }

    World world;
    TouchService touch{world};
    // Takes the world and the touch service, so it must be declared after both.
    UiEventSystem ui{world, touch};
    SceneObject& canvas = world.CreateObject("Canvas");
    Image* image = nullptr;
    Button* button = nullptr;
    int clicks = 0;
    // The button covers x from 260 to 460 and y from 590 to 690; this is its centre, and the other
    // point is well below it.
    const Vec2 inside{360, 640};
    const Vec2 outside{360, 100};
};

TEST_F(UiEventSystemTest, PressAndReleaseOverTheButtonClicksOnce) {
    touch.PressFinger(0, inside);
    Frame();
    EXPECT_TRUE(button->IsPressed());
    EXPECT_EQ(clicks, 0) << "a click needs the release";
    touch.ReleaseFinger(0);
    Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->IsPressed());
    Frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiEventSystemTest, TapWithinOneFrameClicks) {
    touch.PressFinger(0, inside);
    // Both events arrive before a frame has run, and neither may be lost or merged away.
    touch.ReleaseFinger(0);
    Frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiEventSystemTest, SlidingOffBeforeReleaseCancels) {
    touch.PressFinger(0, inside);
    Frame();
    touch.MoveFinger(0, outside);
    Frame();
    EXPECT_FALSE(button->IsPressed());
    touch.ReleaseFinger(0);
    Frame();
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiEventSystemTest, PressStartedElsewhereDoesNotClick) {
    touch.PressFinger(0, outside);
    Frame();
    // Ending over the button is not enough, because the press did not begin there.
    touch.MoveFinger(0, inside);
    Frame();
    touch.ReleaseFinger(0);
    Frame();
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiEventSystemTest, NonInteractableHiddenOrCoveredButtonsIgnorePresses) {
    button->SetInteractable(false);
    touch.PressFinger(0, inside);
    touch.ReleaseFinger(0);
    Frame();
    EXPECT_EQ(clicks, 0);
    button->SetInteractable(true);

    // Created after the button under the same canvas, so it lies on top of it.
    SceneObject& cover = canvas.CreateChild("Cover");
    cover.AddComponent<RectTransform>().Stretch();
    cover.AddComponent<Image>();
    touch.PressFinger(0, inside);
    touch.ReleaseFinger(0);
    Frame();
    EXPECT_EQ(clicks, 0) << "a raycast target on top blocks the button";
    // Removed so that it cannot be what blocks the last press, which is about the hidden button.
    cover.SetActive(false);

    button->Owner().SetActive(false);
    touch.PressFinger(0, inside);
    touch.ReleaseFinger(0);
    Frame();
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiEventSystemTest, ReportsWhetherAPointIsOverTheInterface) {
    EXPECT_TRUE(ui.IsOverGui(inside));
    // The canvas itself covers this point but has no graphic there, so it does not count as
    // interface.
    EXPECT_FALSE(ui.IsOverGui(outside));
    EXPECT_EQ(ui.ButtonAt(inside), button);
}

TEST_F(UiEventSystemTest, AClickMayDestroyItsOwnButton) {
    // Runs after the fixture's counting listener, so the button's owner is destroyed while its own
    // click event is still being handled.
    button->OnClick().AddListener([this] { world.Destroy(&button->Owner()); });
    touch.PressFinger(0, inside);
    touch.ReleaseFinger(0);
    Frame();
    // A further frame shows that the event system copes once the button is gone.
    Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(canvas.ChildCount(), 0u);
}

TEST_F(UiEventSystemTest, ClickRunsWiredOperations) {
    SceneObject& target = world.CreateObject("Target");
    const auto* op = SceneObject::StaticType().FindOperation("SetActive");
    ASSERT_NE(op, nullptr);
    // A wired call is an operation looked up by name, with its target and argument fixed in
    // advance: here SetActive(false) on the target.
    button->OnClick().AddWired(&target, op, reflect::Value(false));
    touch.PressFinger(0, inside);
    touch.ReleaseFinger(0);
    Frame();
    EXPECT_FALSE(target.ActiveSelf());
}

}  // namespace
