#pragma once

namespace platform {

/// The UI's click notification, for components: a press (mouse or touch) that starts and ends over the component's
/// scene object (its raycast-target graphics, or a child's) calls OnPointerClick on each of the object's enabled
/// components that implement this, after the object's Button (if any) has run its own click.
class ClickHandler {
public:
    virtual ~ClickHandler() = default;
    virtual void OnPointerClick() = 0;
};

}  // namespace platform
