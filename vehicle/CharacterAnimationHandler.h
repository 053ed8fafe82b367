#pragma once
#include <string_view>
#include <vector>

#include "platform/core/Component.h"

namespace platform {
class Animator;
}
namespace ZentroFramework::Events {
class GameEvent;
}

/// Plays one named animation on every crew animator; sets the run trigger on every raise of the race-start event.
class CharacterAnimationHandler : public platform::Component {
    RACER_OBJECT(CharacterAnimationHandler, platform::Component)

public:
    /// Subscribes to `onGameStart` for the lifetime of the scene object (not undone by disabling).
    void OnEnable() override;

    /// Sets the trigger "Running" on every animator.
    void PlayRunAnimation();
    /// Sets the trigger "Jump" on every animator.
    void PlayJumpAnimation();
    /// Sets the trigger "JumpToDefault" on every animator.
    void JumpToDefault();
    /// Sets the trigger "CarryRun" on every animator.
    void PlayCarryRunAnimation();
    /// Sets the trigger "TireRun" on every animator.
    void PlayTireRunAnimation();
    /// Switches every animator to the state "Die" at once, on the first layer that has it.
    void PlayDieAnimation();
    /// Switches every animator to the state "Dance" at once, on the first layer that has it.
    void PlayDanceAnimation();

    /// One animator per crew model, in authored order.
    [[nodiscard]] const std::vector<platform::Ref<platform::Animator>>& Animators() const { return animators; }

private:
    void SetTriggerOnAll(std::string_view trigger);
    void PlayOnAll(std::string_view state);

    std::vector<platform::Ref<platform::Animator>> animators;
    platform::Ref<ZentroFramework::Events::GameEvent> onGameStart;
};
