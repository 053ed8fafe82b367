#pragma once
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/World.h"

namespace platform {

class Animator;

/// Advances every enabled Animator once per frame in System::Update. Constructing it adds it to the world's loop and
/// registers it as the world's AnimationSystem service; animators join it when enabled.
class AnimationSystem : public System {
public:
    explicit AnimationSystem(World& world);
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    void Register(Animator* animator);
    void Unregister(Animator* animator);
    [[nodiscard]] size_t AnimatorCount() const;
    void Update(float dt) override;

private:
    World& world_;
    std::vector<Ref<Animator>> animators_;
    std::vector<Ref<Animator>> snapshot_;  ///< the frame's copy, kept so that a frame allocates nothing
    SystemRegistration system_ = world_.AddSystem(*this);
    ServiceRegistration service_ = world_.RegisterService<AnimationSystem>(*this);
};

}  // namespace platform
