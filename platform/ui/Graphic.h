#pragma once
#include "platform/core/Component.h"

namespace platform {

/// Base of drawn UI elements: a tint colour, and whether presses on it count as presses on the interface
/// (`raycastTarget`: it blocks what lies under it and reaches the Button it belongs to).
class Graphic : public Component {
    RACER_OBJECT(Graphic, Component)

public:
    [[nodiscard]] Color GetColor() const { return color; }
    void SetColor(Color value) { color = value; }
    [[nodiscard]] bool RaycastTarget() const { return raycastTarget; }
    void SetRaycastTarget(bool value) { raycastTarget = value; }

protected:
    Color color;
    bool raycastTarget = true;
};

}  // namespace platform
