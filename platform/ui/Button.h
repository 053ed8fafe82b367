#pragma once
#include "platform/reflect/CallbackList.h"
#include "platform/ui/Graphic.h"

namespace platform {

/// A pressable UI element: a press that starts and ends over it (its own raycast-target graphic or one below it
/// in the hierarchy) runs `onClick`, while it is interactable, active and enabled. Tints `targetGraphic` by
/// state: `pressedColor` while held, `disabledColor` when not interactable.
class Button : public Component {
    RACER_OBJECT(Button, Component)

public:
    [[nodiscard]] CallbackList<>& OnClick() { return onClick; }
    [[nodiscard]] bool Interactable() const { return interactable; }
    void SetInteractable(bool value) { interactable = value; }
    [[nodiscard]] Graphic* TargetGraphic() const { return targetGraphic.Get(); }
    void SetTargetGraphic(Graphic* graphic) { targetGraphic = graphic; }
    /// Runs `onClick` when the button can be used; returns whether it ran.
    bool Click();
    void SetPressed(bool pressed) { pressed_ = pressed; }
    [[nodiscard]] bool IsPressed() const { return pressed_; }
    /// The multiplier for the target graphic's colour in the current state.
    [[nodiscard]] Color CurrentTint() const;

    void OnDisable() override { pressed_ = false; }

private:
    CallbackList<> onClick;
    bool interactable = true;
    Ref<Graphic> targetGraphic;
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    bool pressed_ = false;
};

}  // namespace platform
