#include "platform/ui/UiEventSystem.h"

#include <algorithm>

#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiScene.h"

namespace platform {

UiEventSystem::UiEventSystem(World& world, TouchService& touch) : world_(world), touch_(touch) {
    fingerDown_ = touch_.AddFingerDownListener([this](const Finger& finger) {
        Button* button = ButtonAt(finger.screenPosition);
        if (button) button->SetPressed(true);
        presses_[finger.index] = {Ref<Button>(button), finger.screenPosition};
    });
}

bool UiEventSystem::IsOverGui(Vec2 position) const {
    return HitTestUi(world_, Screen::Of(world_), position) != nullptr;
}

Button* UiEventSystem::ButtonAt(Vec2 position) const {
    const Graphic* g = HitTestUi(world_, Screen::Of(world_), position);
    if (!g) return nullptr;
    Button* b = g->Owner().GetComponentInParent<Button>();
    return b && b->IsActiveAndEnabled() && b->Interactable() ? b : nullptr;
}

void UiEventSystem::Update(float) {
    const auto& fingers = touch_.Fingers();
    for (auto it = presses_.begin(); it != presses_.end();) {
        auto f = std::find_if(fingers.begin(), fingers.end(), [&](const Finger& x) { return x.index == it->first; });
        Press& press = it->second;
        if (f != fingers.end()) {
            press.position = f->screenPosition;
            // Sliding off a button lets go of it; sliding back presses it again.
            if (Button* b = press.button.Get()) b->SetPressed(ButtonAt(press.position) == b);
            ++it;
            continue;
        }
        Button* b = press.button.Get();
        Press ended = press;
        it = presses_.erase(it);
        if (!b) continue;
        b->SetPressed(false);
        // The click may load scenes or destroy this button; nothing here is touched after it.
        if (ButtonAt(ended.position) == b) b->Click();
    }
}

}  // namespace platform
