/*
 * Turns stick input into walking, turning and falling on every frame between a start event and an
 * end event. Start picks the camera and builds the subscription, which then drives OnUpdate; that
 * handles the stick first and the fall second, as two separate moves of the same controller.
 * Without a controller the character can still turn but does not travel.
 */
#include "vehicle/CharacterInputHandler.h"
#include "platform/reflect/TypeBuilder.h"

#include "platform/core/Orientation.h"
#include "platform/input/Joystick.h"
#include "platform/physics/CharacterController.h"
#include "platform/reactive/Streams.h"
#include "platform/render/Camera.h"
#include "platform/render/VirtualCameraBrain.h"

using platform::Vec3;

RACER_DEFINE_TYPE(CharacterInputHandler, "CharacterInputHandler") {
    type.Field("movementSpeed", &CharacterInputHandler::movementSpeed);
    type.Field("rotationSpeed", &CharacterInputHandler::rotationSpeed);
    type.Field("allowPlayerRotation", &CharacterInputHandler::allowPlayerRotation);
    type.Field("controller", &CharacterInputHandler::controller);
    type.Field("joystick", &CharacterInputHandler::joystick);
    type.Field("onGameStart", &CharacterInputHandler::onGameStart);
    type.Field("onGameEnded", &CharacterInputHandler::onGameEnded);
    type.Field("verticalVelocity", &CharacterInputHandler::verticalVelocity);
    type.Field("camera", &CharacterInputHandler::camera);
}

void CharacterInputHandler::Start() {
    // A camera already set in the field stays in use when the world has no rendering camera.
    if (auto* main = platform::FindRenderingCamera(GetWorld())) camera = main;
    auto* started = onGameStart.Get();
    if (!started) return;  // without a start event the control never goes live
    // The callback holds a weak reference: the component may be freed before its object.
    platform::Ref<CharacterInputHandler> self(this);
    // Ticks are dropped until the first start event; later start events change nothing.
    auto tick = platform::rx::EveryUpdate(GetWorld()).SkipUntil(started->AsObservable());
    const auto* ended = onGameEnded.Get();
    // The end event completes the stream, so another start does not revive it. With no end event,
    // the ticks last as long as the subscription tied to this component.
    auto ticking = ended ? tick.TakeUntil(ended->AsObservable()) : tick;
    ticking
        .Subscribe([self](const int64_t&) {
            if (CharacterInputHandler* handler = self.Get()) handler->OnUpdate();
        })
        .AddTo(*this);
}

void CharacterInputHandler::OnUpdate() {
    InputMagnitude();
    auto* mover = controller.Get();
    if (!mover) return;
    // The step is per frame, not per second, and landing leaves the speed as it is.
    if (!mover->IsGrounded()) verticalVelocity -= kGravityStep;
    const float dt = GetWorld().Time().deltaTime;
    // For example, a speed of -10 with a frame time of 0.02 s moves the character down by 10 * 0.2
    // * 0.02 = 0.04 units.
    mover->Move({0, verticalVelocity * kFallScale * dt, 0});
}

void CharacterInputHandler::InputMagnitude() {
    const auto* stick = joystick.Get();
    if (!stick) return;
    const float v = stick->Vertical();
    const float h = stick->Horizontal();
    // The threshold applies to the squared length: at 0.1 the stick must pass about 0.32. A push
    // of (0.3, 0) gives 0.09 and is ignored, while (0.3, 0.2) gives 0.13 and walks.
    if (v * v + h * h > allowPlayerRotation) PlayerMoveAndRotation();
}

void CharacterInputHandler::PlayerMoveAndRotation() {
    const auto* stick = joystick.Get();
    const auto* view = camera.Get();
    if (!stick || !view) return;
    const float h = stick->Horizontal();
    const float v = stick->Vertical();
    Vec3 forward = view->Owner().Forward();
    Vec3 right = view->Owner().Right();
    // Height is removed before normalizing, so the camera's pitch does not slow the walk: (0,
    // -0.6, 0.8) becomes (0, 0, 1).
    forward.y = 0;
    right.y = 0;
    forward = forward.Normalized();
    right = right.Normalized();
    // Left unnormalized, so a half push walks at half speed.
    const Vec3 direction = forward * v + right * h;
    // A walk too short to have a direction (a camera looking straight down, pushed only along its view) keeps the
    // facing instead of swinging the character toward world +z.
    if (direction.SqrMagnitude() > 1e-10f) {
        platform::SceneObject& body = Owner();
        // At 0.3, a 90 degree turn has 63 degrees left after one frame and about 44 after two.
        body.SetRotation(
            platform::Slerp(body.Rotation(), platform::LookRotation(direction, Vec3::Up()), rotationSpeed));
    }
    if (auto* mover = controller.Get()) mover->Move(direction * movementSpeed * GetWorld().Time().deltaTime);
}
