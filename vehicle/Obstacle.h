#pragma once
#include "platform/core/Component.h"

namespace GameAssets::Scripts {
class GameConfigs;
}
namespace platform {
class Collider;
class ParticleEmitter;
class Rigidbody;
}  // namespace platform

/// An obstacle on the track; its first hit knocks it away under physics and it is inactive 1.5 s later.
class Obstacle : public platform::Component {
    RACER_OBJECT(Obstacle, platform::Component)

public:
    /// First call only: untag, layer 0, dynamic, solid; force F(0, 0.5, 2) in world axes, torque F about own Z;
    /// throws the hit's debris (`hitFX`, optional).
    void OnTriggered();

    /// True from the first hit on.
    [[nodiscard]] bool IsTriggered() const { return isTriggered; }
    /// The trigger volume that racers meet (solid after the hit).
    [[nodiscard]] platform::Collider* GetCollider() const { return collider; }

private:
    platform::Ref<platform::Rigidbody> rigidbody;
    platform::Ref<platform::Collider> collider;
    platform::Ref<GameAssets::Scripts::GameConfigs> gameConfigs;
    platform::Ref<platform::ParticleEmitter> hitFX;
    bool isTriggered = false;
};
