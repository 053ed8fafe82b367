/*
 * Copies the layout of one rectangle onto a joystick every frame, then reads the joystick's
 * direction back to move the knob, so the touch area and the drawing stay in step.
 */
#include "platform/ui/JoystickView.h"
#include "platform/reflect/TypeBuilder.h"

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/input/Joystick.h"
#include "platform/screen/Screen.h"
#include "platform/ui/RectTransform.h"

namespace platform {

RACER_DEFINE_TYPE(platform::JoystickView, "JoystickView") {
    type.Field("joystick", &JoystickView::joystick);
    type.Field("knob", &JoystickView::knob);
    type.Field("travel", &JoystickView::travel);
}

void JoystickView::Wire(Joystick* stick, RectTransform* knobRect, float travelUnits) {
    joystick = stick;
    knob = knobRect;
    travel = travelUnits;
}

// The area must be in place before the first finger can come down on it.
void JoystickView::Start() { Layout(); }

void JoystickView::LateUpdate() { Layout(); }

void JoystickView::Layout() {
    Joystick* stick = joystick.Get();
    const auto* rect = Owner().GetComponent<RectTransform>();
    if (!stick || !rect) return;
    const Screen& screen = Screen::Of(GetWorld());
    stick->SetArea(rect->ScreenRectOn(screen));
    // The joystick works in screen pixels and the knob in canvas units: with `travel` 60 and a
    // scale of 2 the radius is 120 pixels, while the knob moves 60 units for a direction of length
    // 1.
    stick->SetRadius(travel * rect->CanvasScale(screen));
    if (RectTransform* k = knob.Get()) k->SetAnchoredPosition(stick->Direction() * travel);
}

}  // namespace platform
