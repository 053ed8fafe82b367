#pragma once
#include "framework/events/GameEventBase.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace GameAssets::Scripts {
class GameConfigs;
}
namespace platform {
class Collider;
class Rigidbody;
class SplineFollower;
}  // namespace platform
class PickupRacer;

/// What both racers' movements share: on foot the track follower holds the racer on the spline and steering moves
/// the follower offset; driving, the follower is off and steering moves the rigid body's world x. The car's forward
/// speed is held between bounds and its body levelled. Every factor is applied once per frame, unscaled by frame time.
class RacerMovement : public platform::Component {
    RACER_OBJECT(RacerMovement, platform::Component)

public:
    /// Switches to driving: centre of mass from `carCenterOfMass`, follower off, car collider on.
    void OnCarCompleted();
    /// Switches back to on foot where the car was: car collider off, follower offset x = body x, follower on.
    void OnDropTires();

    /// On foot: eases the follower offset toward (offset.x + shift.x clamped to the lateral limit, 0).
    void Horizontal(platform::Vec2 shift);
    /// Driving: eases the body's world x toward x + shift.x clamped to the lateral limit.
    void HorizontalCarMovement(platform::Vec2 shift);
    /// Car speed when the racer's held car body has its tires, walking speed otherwise.
    void SetSpeed();
    /// Clamps the forward velocity to the walking bounds, which each racer chooses.
    virtual void SetWalkSpeed() = 0;
    /// Takes the car bounds (the paramotor's while one is mounted), eases the forward velocity into them, levels the
    /// car.
    void SetCarSpeed();
    /// Eases the body toward a pure pitch clamped to the car's bounds and stops its spin.
    void ClampRigidbodyRotation();

    /// The crew's visual root.
    [[nodiscard]] platform::SceneObject* Root() const { return root; }
    [[nodiscard]] platform::SplineFollower* TrackFollower() const;
    [[nodiscard]] platform::Rigidbody* Body() const;
    [[nodiscard]] bool IsCarCompleted() const { return isCarCompleted; }
    [[nodiscard]] float CarMinSpeed() const { return carMinSpeed; }
    [[nodiscard]] float CarMaxSpeed() const { return carMaxSpeed; }
    [[nodiscard]] const GameAssets::Scripts::GameConfigs* Configs() const;

protected:
    /// The racer this moves, whose pickups choose the speed; null when unset.
    [[nodiscard]] virtual const PickupRacer* Racer() const = 0;
    /// Moves the forward velocity by `accelerateSpeed` of the gap toward [carMinSpeed, carMaxSpeed].
    void EaseForwardSpeed(platform::Rigidbody& body, const GameAssets::Scripts::GameConfigs& configs);

    platform::Ref<GameAssets::Scripts::GameConfigs> gameConfigs;
    platform::Ref<platform::Rigidbody> rigidbody;
    platform::Ref<platform::SceneObject> root;
    platform::Ref<ZentroFramework::Events::GameEvent> onGameStart;
    platform::Ref<ZentroFramework::Events::GameEvent> onGameEnded;
    platform::Ref<platform::SplineFollower> trackFollower;
    platform::Ref<platform::Collider> carCollider;
    platform::Ref<platform::SceneObject> carCenterOfMass;
    bool isCarCompleted = false;
    float carMinSpeed = 0;
    float carMaxSpeed = 0;
};
