#pragma once
#include "framework/events/GameEventBase.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {
class Camera;
class CharacterController;
class Joystick;
}  // namespace platform

/// Walks a character over the ground with an on-screen joystick, relative to the main camera's view laid flat,
/// turning it toward the walk by a per-frame fraction and letting it fall under a gravity that only ever grows.
/// Live from the first race start after the component started until the first race end, once per lifetime.
class CharacterInputHandler : public platform::Component {
    RACER_OBJECT(CharacterInputHandler, platform::Component)

public:
    /// Vertical speed gained per airborne frame, and the share of it moved per second of frame time.
    static constexpr float kGravityStep = 1.0f;
    static constexpr float kFallScale = 0.2f;

    /// Finds the main camera and starts the frame tick that runs from the next race start to the race end.
    void Start() override;

    /// One frame: walk and turn when the squared stick deflection exceeds `allowPlayerRotation`, then gravity.
    void OnUpdate();
    /// Reads the stick; walks and turns only above the threshold.
    void InputMagnitude();
    /// Walks along the camera's flattened forward and right by the stick, turning toward the walk.
    void PlayerMoveAndRotation();

    [[nodiscard]] float MovementSpeed() const { return movementSpeed; }
    [[nodiscard]] float RotationSpeed() const { return rotationSpeed; }
    [[nodiscard]] float AllowPlayerRotation() const { return allowPlayerRotation; }
    [[nodiscard]] float VerticalVelocity() const { return verticalVelocity; }
    [[nodiscard]] platform::Camera* ViewCamera() const { return camera.Get(); }

private:
    float movementSpeed = 2.0f;
    float rotationSpeed = 0.3f;
    float allowPlayerRotation = 0.1f;
    platform::Ref<platform::CharacterController> controller;
    platform::Ref<platform::Joystick> joystick;
    platform::Ref<ZentroFramework::Events::GameEvent> onGameStart;
    platform::Ref<ZentroFramework::Events::GameEvent> onGameEnded;
    float verticalVelocity = 0.0f;
    platform::Ref<platform::Camera> camera;
};
