#pragma once
#include "platform/core/Component.h"
#include "platform/tween/Tween.h"

namespace GameAssets::Scripts {
class GameConfigs;
}
namespace platform {
class Collider;
class Rigidbody;
}  // namespace platform

/// A pooled tire: mounted on a car body (scale 4, spinning), carried (0.6), or dropped and pooled again (0.375).
class Tire : public platform::Component {
    RACER_OBJECT(Tire, platform::Component)

public:
    /// Tire scale while mounted on a car body.
    static constexpr float kMountedScale = 4.0f;
    /// Tire scale while carried in a hand.
    static constexpr float kHandScale = 0.6f;
    /// Tire scale after a drop, back in the pool.
    static constexpr float kPooledScale = 0.375f;

    /// Mounts the tire on `parent` at scale 0, grows it to 4 in 0.2 s (out-back), spins the model 425 deg/s on Y.
    void OnSpawned(platform::SceneObject* parent);
    /// Puts the tire in `hand` at scale 0 and grows it to 0.6 in 0.2 s (out-back), without spin; refuses null.
    void OnCharacterHand(platform::SceneObject* hand);
    /// Throws the tire off once by F(r, 1.5, -0.1) in world axes, torque F about own X, stops the spin; pooled at 1.5
    /// s.
    void OnDropped();

    /// The visible wheel, spun while mounted.
    [[nodiscard]] platform::SceneObject* Model() const { return model; }
    /// True while the spin started by the last OnSpawned runs.
    [[nodiscard]] bool IsSpinning() const { return rotateTween.IsActive(); }

private:
    /// The end of a drop: hidden, scale 0.375, unrotated, kinematic, drop collider off.
    void ReturnToPool();

    platform::Ref<platform::Rigidbody> rigidbody;
    platform::Ref<GameAssets::Scripts::GameConfigs> gameConfigs;
    platform::Ref<platform::Collider> dropCollider;
    platform::Ref<platform::SceneObject> model;
    platform::TweenHandle rotateTween;
};
