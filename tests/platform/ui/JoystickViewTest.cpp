/*
 * Runs touches through the touch service, the stick and its view, and checks that the area that
 * reacts is the area that is drawn. The view derives the stick's pixel area and radius from the
 * canvas layout during a frame, so a frame must pass after a screen change before either is read.
 * Finger positions are in pixels, while the knob moves in canvas units.
 */
#include "platform/ui/JoystickView.h"

#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/input/Joystick.h"
#include "platform/input/TouchService.h"
#include "platform/screen/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

using namespace platform;

namespace {

/// A 200-unit stick base 300 units above the bottom centre of a 720 x 1280 reference canvas, with a knob and a
/// travel of 80 units, driven by the touch service.
class JoystickViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneObject& canvas = world.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        SceneObject& base = world.CreateObject("Base", &canvas);
        auto& rect = base.AddComponent<RectTransform>();
        // With both anchors on one point, the size delta is the size itself and the anchored
        // position is measured from the bottom centre.
        rect.SetAnchorMin({0.5f, 0});
        rect.SetAnchorMax({0.5f, 0});
        rect.SetAnchoredPosition({0, 300});
        rect.SetSizeDelta({200, 200});
        stick = &base.AddComponent<Joystick>();
        knob = &world.CreateObject("Knob", &base).AddComponent<RectTransform>();
        view = &base.AddComponent<JoystickView>();
        view->Wire(stick, knob, 80);
    }
    void Frame() { world.Frame(1.0f / 60.0f); }

    World world;
    TouchService touch{world};
    Screen screen;
    // Needs the world and the screen already built, so it follows both. As it is declared after
    // them, it is also destroyed before them.
    platform::ServiceRegistration screenService = world.RegisterService(screen);
    Joystick* stick = nullptr;
    RectTransform* knob = nullptr;
    JoystickView* view = nullptr;
};

}  // namespace

TEST_F(JoystickViewTest, TheTouchAreaIsTheDrawnRectangleOnEveryScreen) {
    struct Case {
        int width, height;
        float scale;  // pixels per canvas unit
    };
    for (const Case& c : {Case{720, 1280, 1}, Case{1440, 2560, 2}, Case{360, 640, 0.5f}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        screen.SetSize(c.width, c.height);
        Frame();
        const ScreenRect area = stick->Area();
        EXPECT_NEAR(area.width, 200 * c.scale, 1e-3f);
        EXPECT_NEAR(area.height, 200 * c.scale, 1e-3f);
        EXPECT_NEAR(area.Center().x, c.width * 0.5f, 1e-3f);
        EXPECT_NEAR(area.Center().y, 300 * c.scale, 1e-3f);
        EXPECT_NEAR(stick->Radius(), 80 * c.scale, 1e-3f);
    }
}

TEST_F(JoystickViewTest, APressOnTheDrawingDeflectsTheStickAndTheKnobFollows) {
    screen.SetSize(1440, 2560);  // twice the reference: 2 pixels per unit
    Frame();
    // Read after the frame above, which brings the area up to date with the new screen size.
    const Vec2 centre = stick->Area().Center();
    touch.PressFinger(0, centre);
    Frame();
    ASSERT_TRUE(stick->IsHeld());
    struct Case {
        Vec2 fingerOffset;  // pixels from the centre
        Vec2 axes;
    };
    // The 80-unit travel is 160 pixels here, so 80 pixels give half deflection and 160 give full.
    // The offset (600, 800) is 1000 pixels long and is cut to length 1 with its direction kept:
    // (0.6, 0.8).
    for (const Case& c : {Case{{80, 0}, {0.5f, 0}}, Case{{0, -160}, {0, -1}}, Case{{600, 800}, {0.6f, 0.8f}}}) {
        touch.MoveFinger(0, centre + c.fingerOffset);
        Frame();
        EXPECT_NEAR(stick->Horizontal(), c.axes.x, 1e-4f);
        EXPECT_NEAR(stick->Vertical(), c.axes.y, 1e-4f);
        // The knob sits inside the canvas, so its travel is 80 units whatever the pixel scale.
        EXPECT_NEAR(knob->AnchoredPosition().x, c.axes.x * 80, 1e-3f);
        EXPECT_NEAR(knob->AnchoredPosition().y, c.axes.y * 80, 1e-3f);
    }
    touch.ReleaseFinger(0);
    Frame();
    EXPECT_EQ(knob->AnchoredPosition(), (Vec2{0, 0}));
}

TEST_F(JoystickViewTest, APressBesideTheDrawingLeavesTheStickAlone) {
    Frame();
    // At one pixel per unit the base reaches 100 pixels up from its centre at y = 300, so this
    // press lands one pixel above its top edge.
    touch.PressFinger(0, {360, 300 + 101});
    Frame();
    // The drag checks that a finger which began outside does not take hold of the stick later.
    touch.MoveFinger(0, {460, 500});
    Frame();
    EXPECT_FALSE(stick->IsHeld());
    EXPECT_EQ(stick->Direction(), (Vec2{0, 0}));
}
