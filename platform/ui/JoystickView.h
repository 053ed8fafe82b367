#pragma once
#include "platform/core/Component.h"

namespace platform {

class Joystick;
class RectTransform;

/// Shows an on-screen joystick and keeps its touch area on the drawing: the stick's area is this object's
/// rectangle on the screen, its radius `travel` canvas units, and `knob` sits `travel` times the deflection away
/// from the rectangle's centre. Laid out again every frame, so the area follows screen size and safe area.
class JoystickView : public Component {
    RACER_OBJECT(JoystickView, Component)

public:
    void Start() override;
    void LateUpdate() override;

    [[nodiscard]] Joystick* Stick() const { return joystick.Get(); }
    [[nodiscard]] RectTransform* Knob() const { return knob.Get(); }
    [[nodiscard]] float Travel() const { return travel; }

    /// Code-side authoring, for tests.
    void Wire(Joystick* stick, RectTransform* knobRect, float travelUnits);

private:
    void Layout();

    Ref<Joystick> joystick;
    Ref<RectTransform> knob;
    float travel = 60.0f;
};

}  // namespace platform
