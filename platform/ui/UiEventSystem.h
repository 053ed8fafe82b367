#pragma once
#include <map>

#include "platform/core/World.h"
#include "platform/input/TouchService.h"

namespace platform {

class Button;

/// Turns fingers into UI presses: a finger that goes down over a Button (through its raycast-target graphics)
/// holds it pressed, and lifting the finger while still over the same button clicks it, in System::Update. The same
/// press and release over an object with ClickHandler components notifies them (after the button's click).
/// Constructing it adds it to the world's loop and registers it as a service.
class UiEventSystem : public System {
public:
    UiEventSystem(World& world, TouchService& touch);
    UiEventSystem(const UiEventSystem&) = delete;
    UiEventSystem& operator=(const UiEventSystem&) = delete;

    /// True when a raycast-target graphic lies under `position` (pixels from the bottom-left).
    [[nodiscard]] bool IsOverGui(Vec2 position) const;
    /// The button a press at `position` would reach, or null.
    [[nodiscard]] Button* ButtonAt(Vec2 position) const;
    /// The nearest object, from the graphic under `position` up its parents, with an enabled ClickHandler; or null.
    [[nodiscard]] SceneObject* ClickTargetAt(Vec2 position) const;

    void Update(float dt) override;

private:
    static void NotifyClickHandlers(SceneObject& target);

    struct Press {
        Ref<Button> button;
        Ref<SceneObject> clickTarget;
        Vec2 position;
    };
    World& world_;
    TouchService& touch_;
    std::map<int, Press> presses_;
    SystemRegistration system_ = world_.AddSystem(*this);
    ServiceRegistration service_ = world_.RegisterService<UiEventSystem>(*this);
    rx::ScopedSubscription fingerDown_;
};

}  // namespace platform
