/*
 * Moves a component through its waking, enabling, disabling and sleeping, and tells its world when
 * to register, pause or resume it. Flags record which steps have run, so repeated calls have no
 * further effect. SetEnabled on a component whose owner is missing, not live or inactive changes
 * the flag alone.
 */
#include "platform/core/Component.h"
#include "platform/reflect/TypeBuilder.h"

#include "platform/core/World.h"

namespace platform {

RACER_DEFINE_TYPE(platform::Component, "Component") { type.Abstract().Operation("SetEnabled", &Component::SetEnabled); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!owner_ || !owner_->IsLive() || !owner_->ActiveInHierarchy() || destroyRan_) return;
    if (enabled) {
        EnsureAwake();
        RunEnable();
    } else {
        RunDisable();
    }
}

void Component::Sleep() {
    if (asleep_) return;
    asleep_ = true;
    if (World* w = owner_ ? owner_->GetWorld() : nullptr) w->PauseComponent(this);
}

void Component::Wake() {
    if (!asleep_) return;
    asleep_ = false;
    if (World* w = owner_ ? owner_->GetWorld() : nullptr) w->ResumeComponent(this);
}

void Component::EnsureAwake() {
    if (awoken_) return;
    // Set before Awake runs, so a call back into here from Awake does not run it twice.
    awoken_ = true;
    if (World* w = owner_->GetWorld()) w->RegisterComponent(this);
    Awake();
}

void Component::RunEnable() {
    if (enableRan_ || destroyRan_) return;
    // Set before OnEnable and tested again after it: if OnEnable disables the component,
    // RunDisable clears the flag and the component is neither resumed nor queued.
    enableRan_ = true;
    OnEnable();
    // A started component comes back to the frame's lists in its place; a new one joins them once started.
    if (started_ && enableRan_)
        if (World* w = owner_->GetWorld()) w->ResumeComponent(this);
    if (!started_ && !startQueued_ && enableRan_) {
        if (World* w = owner_->GetWorld()) {
            startQueued_ = true;
            w->QueueStart(this);
        }
    }
}

void Component::RunDisable() {
    if (!enableRan_) return;
    enableRan_ = false;
    if (World* w = owner_ ? owner_->GetWorld() : nullptr) w->PauseComponent(this);
    OnDisable();
}

}  // namespace platform
