/*
 * Follows each finger from touch to release and turns it into button and handler clicks. The
 * finger-down listener records what lay under the finger, keyed by finger index; Update then
 * refreshes that record while the finger is listed and settles the click once it is gone. Both
 * ends go through the same hit test, so a click needs the same object at press and release.
 */
#include "platform/ui/UiEventSystem.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/screen/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClickHandler.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiScene.h"

namespace platform {

UiEventSystem::UiEventSystem(World& world, TouchService& touch) : world_(world), touch_(touch) {
    fingerDown_ = touch_.AddFingerDownListener([this](const Finger& finger) {
        Button* button = ButtonAt(finger.screenPosition);
        if (button) button->SetPressed(true);
        // A press is stored even when nothing was hit, and it replaces an older one with the same
        // finger index.
        presses_[finger.index] = {Ref<Button>(button), Ref<SceneObject>(ClickTargetAt(finger.screenPosition)),
                                  finger.screenPosition};
    });
}

bool UiEventSystem::IsOverGui(Vec2 position) const {
    return HitTestUi(world_, Screen::Of(world_), position) != nullptr;
}

Button* UiEventSystem::ButtonAt(Vec2 position) const {
    const Graphic* g = HitTestUi(world_, Screen::Of(world_), position);
    if (!g) return nullptr;
    Button* b = g->Owner().GetComponentInParent<Button>();
    // Only the topmost graphic counts: a button that is disabled or not interactable gives null,
    // and nothing beneath it is tried.
    return b && b->IsActiveAndEnabled() && b->Interactable() ? b : nullptr;
}

namespace {

ClickHandler* EnabledClickHandler(const std::unique_ptr<Component>& component) {
    if (!component || !component->IsActiveAndEnabled()) return nullptr;
    return dynamic_cast<ClickHandler*>(component.get());
}

}  // namespace

SceneObject* UiEventSystem::ClickTargetAt(Vec2 position) const {
    const Graphic* g = HitTestUi(world_, Screen::Of(world_), position);
    // The climb stops at the first object with an enabled handler, so handlers further up are not
    // notified.
    for (SceneObject* o = g ? &g->Owner() : nullptr; o; o = o->Parent())
        for (const auto& c : o->Components())
            if (EnabledClickHandler(c)) return o;
    return nullptr;
}

void UiEventSystem::NotifyClickHandlers(SceneObject& target) {
    // Held weakly: one handler's reaction may destroy the others or load scenes.
    std::vector<Ref<Component>> handlers;
    for (const auto& c : target.Components())
        if (EnabledClickHandler(c)) handlers.emplace_back(c.get());
    for (const auto& h : handlers) {
        Component* c = h.Get();
        // Checked again because an earlier handler in this loop may have disabled or destroyed
        // this one.
        if (!c || !c->IsActiveAndEnabled()) continue;
        if (auto* handler = dynamic_cast<ClickHandler*>(c)) handler->OnPointerClick();
    }
}

void UiEventSystem::Update(float) {
    const auto& fingers = touch_.Fingers();
    for (auto it = presses_.begin(); it != presses_.end();) {
        // A finger missing from the list has been lifted; the position saved in an earlier update,
        // or at the press itself, then serves as the release point.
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
        // `press` refers into the map and dies with the erase, so the entry is copied first.
        Press ended = press;
        // Erasing returns the next entry, which is why this path does not advance `it` itself.
        it = presses_.erase(it);
        // Both hits are settled before anything runs: a click may load scenes or destroy this button.
        const bool clicksButton = b && ButtonAt(ended.position) == b;
        SceneObject* target = ended.clickTarget.Get();
        const bool clicksTarget = target && ClickTargetAt(ended.position) == target;
        // The pressed state is cleared before the click and also when the finger ended elsewhere.
        if (b) b->SetPressed(false);
        if (clicksButton) b->Click();
        if (clicksTarget) {
            // The button's click may have destroyed the target; the weak reference tells.
            if (SceneObject* still = ended.clickTarget.Get()) NotifyClickHandlers(*still);
        }
    }
}

}  // namespace platform
