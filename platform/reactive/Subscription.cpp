/*
 * Runs a dispose function at most once across all copies of a handle, which share one state; a
 * default-constructed handle has none and counts as disposed.
 */
#include "platform/reactive/Subscription.h"

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace platform::rx {

Subscription::Subscription(std::function<void()> dispose) : state_(std::make_shared<State>()) {
    state_->dispose = std::move(dispose);
}

void Subscription::Dispose() const {
    if (!state_ || state_->disposed) return;
    // Marked before the call, so a dispose function that reaches this handle again returns at
    // once.
    state_->disposed = true;
    auto dispose = std::move(state_->dispose);
    state_->dispose = nullptr;
    if (dispose) dispose();
}

bool Subscription::IsDisposed() const { return !state_ || state_->disposed; }

const Subscription& Subscription::AddTo(SceneObject& owner) const {
    Subscription copy = *this;
    owner.OnDestroyed([copy] { copy.Dispose(); });
    return *this;
}

const Subscription& Subscription::AddTo(const Component& owner) const { return AddTo(owner.Owner()); }

}  // namespace platform::rx
