/*
 * Delivers an operation's outcome once: callbacks wait until Complete, and later ones run
 * immediately.
 */
#include "platform/content/SceneOperation.h"

namespace platform::content {

void SceneOperation::OnCompleted(Callback callback) {
    if (!callback) return;
    if (done_) callback(*this);
    else callbacks_.push_back(std::move(callback));
}

void SceneOperation::Complete(ContentErrors errors) {
    if (done_) return;
    done_ = true;
    errors_ = std::move(errors);
    // Moved out first, so callbacks may call OnCompleted without altering the list being iterated.
    auto callbacks = std::move(callbacks_);
    callbacks_.clear();
    for (auto& callback : callbacks) callback(*this);
}

}  // namespace platform::content
