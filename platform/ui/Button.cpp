/*
 * Registers the button for reflection and derives clicks and tint from its state.
 */
#include "platform/ui/Button.h"
#include "platform/reflect/TypeBuilder.h"

RACER_DEFINE_TYPE(platform::Button, "Button") {
    type.Field("onClick", &platform::Button::onClick);
    type.Field("interactable", &platform::Button::interactable);
    type.Field("targetGraphic", &platform::Button::targetGraphic);
    type.Field("normalColor", &platform::Button::normalColor);
    type.Field("pressedColor", &platform::Button::pressedColor);
    type.Field("disabledColor", &platform::Button::disabledColor);
    type.Operation("SetInteractable", &platform::Button::SetInteractable);
    type.Operation("Click", &platform::Button::Click);
}

namespace platform {

bool Button::Click() {
    // A refused click leaves `onClick` alone and returns false, so callers can tell whether it was
    // invoked.
    if (!interactable || !IsActiveAndEnabled()) return false;
    onClick.Invoke();
    return true;
}

Color Button::CurrentTint() const {
    // Tested first, so a button disabled while held shows `disabledColor`, not `pressedColor`.
    if (!interactable) return disabledColor;
    return pressed_ ? pressedColor : normalColor;
}

}  // namespace platform
