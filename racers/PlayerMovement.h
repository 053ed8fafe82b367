#pragma once
#include <cstdint>

#include "framework/events/GameEventBase.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/input/Finger.h"

namespace GameAssets::Scripts {
class GameConfigs;
}
namespace platform {
class Collider;
class Rigidbody;
class SplineFollower;
}  // namespace platform
class Player;

/// Moves the player's racer during a race: on foot the track follower holds it on the spline and the drag moves the
/// follower offset; driving, the follower is off and the drag moves the rigid body's world x. Both modes lean the
/// crew root and limit the forward (world z) speed. Every factor is applied once per frame, unscaled by frame time.
class PlayerMovement : public platform::Component {
    RACER_OBJECT(PlayerMovement, platform::Component)

public:
    /// Squared drag length below which a frame counts as having no drag (the single-precision value of 1e-10).
    static constexpr float kMinSqrDrag = 9.9999994e-11f;

    /// Copies the car speed bounds, makes the body dynamic on every race start and starts the frame tick that runs
    /// from the first race start after now until the race end; both last until the object is destroyed.
    void OnEnable() override;

    /// Switches to driving: centre of mass from `carCenterOfMass`, follower off, car collider on.
    void OnCarCompleted();
    /// Switches back to on foot where the car was: car collider off, follower offset x = body x, follower on.
    void OnDropTires();

    /// The per-frame step (steering, lean, speed); the frame number is not used.
    void OnUpdate(int64_t frame);
    /// On foot: eases the follower offset toward (offset.x + drag.x clamped to the lateral limit, 0).
    void Horizontal(platform::Vec2 drag);
    /// Driving: eases the body's world x toward x + drag.x clamped to the lateral limit.
    void HorizontalCarMovement(platform::Vec2 drag);
    /// Eases the root's local rotation toward the lean target by `tiltSpeed`.
    void Tilt(platform::Vec2 drag);
    /// Car speed when the held car body has its tires, walking speed otherwise.
    void SetSpeed();
    /// Clamps the forward velocity to the walking bounds.
    void SetWalkSpeed();
    /// Moves the forward velocity by `accelerateSpeed` of the gap toward the car bounds, then levels the car.
    void SetCarSpeed();
    /// Eases the body toward a pure pitch clamped to the car's bounds and stops its spin.
    void ClampRigidbodyRotation();

    /// The lean target: `current` with its y component replaced by drag.x clamped to +-`clampedAngle`, unnormalised.
    [[nodiscard]] static platform::Quat LeanTarget(platform::Quat current, platform::Vec2 drag, float clampedAngle);

    /// The crew's visual root.
    [[nodiscard]] platform::SceneObject* Root() const { return root; }
    [[nodiscard]] platform::SplineFollower* TrackFollower() const;
    [[nodiscard]] platform::Rigidbody* Body() const;
    [[nodiscard]] bool IsCarCompleted() const { return isCarCompleted; }
    [[nodiscard]] float CarMinSpeed() const { return carMinSpeed; }
    [[nodiscard]] float CarMaxSpeed() const { return carMaxSpeed; }
    [[nodiscard]] const platform::FingerFilter& Use() const { return use; }
    [[nodiscard]] const GameAssets::Scripts::GameConfigs* Configs() const;

private:
    [[nodiscard]] platform::Vec2 ReadDrag() const;

    platform::Ref<GameAssets::Scripts::GameConfigs> gameConfigs;
    platform::Ref<platform::Rigidbody> rigidbody;
    platform::Ref<platform::SceneObject> root;
    platform::Ref<ZentroFramework::Events::GameEvent> onGameStart;
    platform::Ref<ZentroFramework::Events::GameEvent> onGameEnded;
    platform::Ref<platform::SplineFollower> trackFollower;
    platform::Ref<Player> player;
    platform::Ref<platform::Collider> carCollider;
    platform::Ref<platform::SceneObject> carCenterOfMass;
    platform::FingerFilter use;
    bool isCarCompleted = false;
    float carMinSpeed = 0;
    float carMaxSpeed = 0;
};
