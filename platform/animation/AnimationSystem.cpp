/*
 * Holds references to the registered animators and advances the active ones each frame, dropping
 * references that have become empty.
 */
#include "platform/animation/AnimationSystem.h"

#include <algorithm>

#include "platform/animation/Animator.h"

namespace platform {

AnimationSystem::AnimationSystem(World& world) : world_(world) {}

void AnimationSystem::Register(Animator* animator) {
    if (!animator) return;
    // Registering twice must not list an animator twice, or it would advance twice a frame.
    for (const auto& a : animators_)
        if (a.Get() == animator) return;
    animators_.emplace_back(animator);
}

void AnimationSystem::Unregister(Animator* animator) {
    std::erase_if(animators_, [animator](const Ref<Animator>& a) { return a.Get() == animator; });
}

size_t AnimationSystem::AnimatorCount() const {
    return static_cast<size_t>(
        std::count_if(animators_.begin(), animators_.end(), [](const auto& a) { return a.Get() != nullptr; }));
}

void AnimationSystem::Update(float dt) {
    // By index over a copy: an animator's transition may enable or disable others.
    snapshot_.assign(animators_.begin(), animators_.end());
    // The state is checked at each turn, so an animator disabled earlier in this pass is skipped,
    // while one registered during it starts next frame.
    for (const auto& ref : snapshot_)
        if (Animator* a = ref.Get(); a && a->IsActiveAndEnabled()) a->Advance(dt);
    snapshot_.clear();
    std::erase_if(animators_, [](const Ref<Animator>& a) { return !a; });
}

}  // namespace platform
