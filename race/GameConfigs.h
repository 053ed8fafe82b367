/*
 * Holds the race's tuning numbers as private members with defaults, exposed through const getters,
 * so users of the class read them without being able to assign them. AIMovement takes its speed
 * limits from here on enable and reads the tilt, search box and distance values while running. A
 * component that copies a number keeps its copy until it reads the asset again.
 */
#pragma once
#include "platform/core/DataAsset.h"
#include "platform/core/Math.h"

namespace GameAssets::Scripts {

/// Every number the race feel depends on; shared by all racers, crews, pickups and the camera, and never written
/// at run time. The defaults are the values of a newly created asset.
class GameConfigs final : public platform::DataAsset {
    RACER_OBJECT(GameConfigs, platform::DataAsset)

public:
    [[nodiscard]] float HorizontalMovementSpeed() const { return horizontalMovementSpeed; }
    [[nodiscard]] float PlayerHorizontalClampedXValue() const { return playerHorizontalClampedXValue; }
    [[nodiscard]] float WalkMinSpeed() const { return walkMinSpeed; }
    [[nodiscard]] float WalkMaxSpeed() const { return walkMaxSpeed; }
    [[nodiscard]] float AccelerateSpeed() const { return accelerateSpeed; }
    [[nodiscard]] float CarMinRotation() const { return carMinRotation; }
    [[nodiscard]] float CarMaxRotation() const { return carMaxRotation; }
    [[nodiscard]] float CarRotationSpeed() const { return carRotationSpeed; }
    [[nodiscard]] float TiltSpeed() const { return tiltSpeed; }
    [[nodiscard]] float TiltClampedAngle() const { return tiltClampedAngle; }
    [[nodiscard]] float JumpPower() const { return jumpPower; }
    [[nodiscard]] float JumpDuration() const { return jumpDuration; }
    [[nodiscard]] float ObstacleCrashForce() const { return obstacleCrashForce; }
    [[nodiscard]] float CarTireCrashForce() const { return carTireCrashForce; }
    [[nodiscard]] float CarMinSpeed() const { return carMinSpeed; }
    [[nodiscard]] float CarMaxSpeed() const { return carMaxSpeed; }
    [[nodiscard]] float CarParamotorMinSpeed() const { return carParamotorMinSpeed; }
    [[nodiscard]] float CarParamotorMaxSpeed() const { return carParamotorMaxSpeed; }
    [[nodiscard]] float CameraShakeDuration() const { return cameraShakeDuration; }
    [[nodiscard]] float CameraShakeStrength() const { return cameraShakeStrength; }
    // Returned by reference, so the result is valid only as long as the asset lives.
    [[nodiscard]] const platform::Vec3& OverlapBoxSize() const { return overlapBoxSize; }
    [[nodiscard]] float AIClampedTiltAngle() const { return aiClampedTiltAngle; }
    [[nodiscard]] float AIMaxDistanceToPlayer() const { return aiMaxDistanceToPlayer; }
    [[nodiscard]] float AIMinDistanceToPlayer() const { return aiMinDistanceToPlayer; }

private:
    float horizontalMovementSpeed = 10;
    float playerHorizontalClampedXValue = 13;
    float walkMinSpeed = 5;
    float walkMaxSpeed = 10;
    float accelerateSpeed = 0.005f;
    float carMinRotation = -0.1f;
    float carMaxRotation = 0.1f;
    float carRotationSpeed = 0.1f;
    // AIMovement uses this as the blend fraction of one tilt step: 0.2 covers about a fifth of the
    // remaining turn.
    float tiltSpeed = 0.2f;
    // AIMovement applies this bound to the y component of a quaternion, so it is not in degrees.
    float tiltClampedAngle = 0.2f;
    float jumpPower = 3;
    float jumpDuration = 0.4f;
    float obstacleCrashForce = 10;
    float carTireCrashForce = 500;
    float carMinSpeed = 30;
    float carMaxSpeed = 70;
    float carParamotorMinSpeed = 40;
    // Also the car speed AIMovement gives a racer that has fallen too far behind.
    float carParamotorMaxSpeed = 80;
    float cameraShakeDuration = 1;
    float cameraShakeStrength = 1;
    platform::Vec3 overlapBoxSize = {3, 2.5f, 5};
    float aiClampedTiltAngle = 30;
    // How far an AI racer may be in front of the player along z. It is independent of the next
    // value, which limits the other direction, so it may be the smaller one.
    float aiMaxDistanceToPlayer = 3;
    // How far an AI racer may trail the player along z before it is pulled forward.
    float aiMinDistanceToPlayer = 10;
};

}  // namespace GameAssets::Scripts
