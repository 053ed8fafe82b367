/*
 * Steers a racer, sets its forward speed and switches it between walking and driving. On foot,
 * sideways movement goes through the track follower's offset; when driving, it goes straight to
 * the rigid body, and the two completion handlers hand control from one to the other. Speed is
 * chosen separately, by the tires on the held car body, and the car branch also levels the car.
 * Derived classes supply the racer and the walking speed.
 */
#include "racers/RacerMovement.h"
#include "platform/reflect/TypeBuilder.h"

#include "platform/log/Require.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/spline/SplineFollower.h"
#include "race/GameConfigs.h"
#include "racers/PickupRacer.h"
#include "vehicle/CarBody.h"

using platform::Clamp;
using platform::Clamp01;
using platform::Quat;
using platform::Vec2;
using platform::Vec3;

RACER_DEFINE_TYPE(RacerMovement, "RacerMovement") {
    type.Field("gameConfigs", &RacerMovement::gameConfigs);
    type.Field("rigidbody", &RacerMovement::rigidbody);
    type.Field("root", &RacerMovement::root);
    type.Field("onGameStart", &RacerMovement::onGameStart);
    type.Field("onGameEnded", &RacerMovement::onGameEnded);
    type.Field("trackFollower", &RacerMovement::trackFollower);
    type.Field("carCollider", &RacerMovement::carCollider);
    type.Field("carCenterOfMass", &RacerMovement::carCenterOfMass);
    type.Field("isCarCompleted", &RacerMovement::isCarCompleted);
    type.Field("carMinSpeed", &RacerMovement::carMinSpeed);
    type.Field("carMaxSpeed", &RacerMovement::carMaxSpeed);
    type.Operation("OnCarCompleted", &RacerMovement::OnCarCompleted);
    type.Operation("OnDropTires", &RacerMovement::OnDropTires);
}

platform::SplineFollower* RacerMovement::TrackFollower() const { return trackFollower.Get(); }
platform::Rigidbody* RacerMovement::Body() const { return rigidbody.Get(); }
const GameAssets::Scripts::GameConfigs* RacerMovement::Configs() const { return gameConfigs.Get(); }

namespace {

/// The configured share of the lateral step.
float LateralShare(const GameAssets::Scripts::GameConfigs& configs) {
    // A share above 1 would carry the step past its target, and so past the lateral limit.
    return Clamp01(configs.HorizontalMovementSpeed());
}

/// `x` moved by the configured share toward x + shift, clamped to the lateral limit.
float EaseLateral(float x, float shift, const GameAssets::Scripts::GameConfigs& configs) {
    const float limit = configs.PlayerHorizontalClampedXValue();
    const float targetX = Clamp(x + shift, -limit, limit);
    // With limit 3, share 0.5, x = 2 and shift 4, the target is 3 and the result 2.5. An x already
    // outside the limit is drawn back toward it even when the shift is zero.
    return x + (targetX - x) * LateralShare(configs);
}

}  // namespace

void RacerMovement::Horizontal(Vec2 shift) {
    const auto* configs = gameConfigs.Get();
    auto* follower = trackFollower.Get();
    RACER_REQUIRE(configs, "gameConfigs is not set; the racer does not steer");
    RACER_REQUIRE(follower, "trackFollower is not set; the racer does not steer");
    const Vec2 offset = follower->Offset();
    // The vertical offset decays to zero by the same share, so 0.4 becomes 0.2 at a share of 0.5.
    follower->SetOffset(
        {EaseLateral(offset.x, shift.x, *configs), offset.y + (0.0f - offset.y) * LateralShare(*configs)});
}

void RacerMovement::HorizontalCarMovement(Vec2 shift) {
    const auto* configs = gameConfigs.Get();
    auto* body = rigidbody.Get();
    RACER_REQUIRE(configs, "gameConfigs is not set; the racer does not steer");
    RACER_REQUIRE(body, "rigidbody is not set; the racer does not steer");
    const Vec3 p = body->Position();
    body->SetPosition({EaseLateral(p.x, shift.x, *configs), p.y, p.z});
}

void RacerMovement::SetSpeed() {
    const PickupRacer* racer = Racer();
    const CarBody* body = racer ? racer->CurrentCarBody() : nullptr;
    // Looks at the tires, not at isCarCompleted, which selects the steering mode. A missing racer
    // or car body falls back to walking speed.
    if (body && body->IsHaveTires()) SetCarSpeed();
    else SetWalkSpeed();
}

void RacerMovement::SetCarSpeed() {
    const auto* configs = gameConfigs.Get();
    auto* body = rigidbody.Get();
    RACER_REQUIRE(configs, "gameConfigs is not set; the racer keeps its speed");
    RACER_REQUIRE(body, "rigidbody is not set; the racer keeps its speed");
    const PickupRacer* racer = Racer();
    // Chosen anew on each call, so gaining or losing the paramotor shows at the next one. The
    // bounds must be set before EaseForwardSpeed, which reads them from the fields.
    if (racer && racer->IsHaveParamotor()) {
        carMinSpeed = configs->CarParamotorMinSpeed();
        carMaxSpeed = configs->CarParamotorMaxSpeed();
    } else {
        carMinSpeed = configs->CarMinSpeed();
        carMaxSpeed = configs->CarMaxSpeed();
    }
    EaseForwardSpeed(*body, *configs);
    ClampRigidbodyRotation();
}

void RacerMovement::EaseForwardSpeed(platform::Rigidbody& body, const GameAssets::Scripts::GameConfigs& configs) {
    const Vec3 v = body.Velocity();
    // Inside the bounds the target equals the current speed and nothing changes. With bounds 10 to
    // 20, a speed of 4 and a factor of 0.25, the target is 10 and the new speed 5.5.
    const float target = Clamp(v.z, carMinSpeed, carMaxSpeed);
    const float a = Clamp01(configs.AccelerateSpeed());
    body.SetVelocity({v.x, v.y, v.z + (target - v.z) * a});
}

void RacerMovement::ClampRigidbodyRotation() {
    const auto* configs = gameConfigs.Get();
    auto* body = rigidbody.Get();
    RACER_REQUIRE(configs, "gameConfigs is not set; the car does not level out");
    RACER_REQUIRE(body, "rigidbody is not set; the car does not level out");
    // The engine reports angles in [0, 360): a slight nose-down pitch (355) clamps to the upper bound.
    const float pitch = Clamp(Owner().EulerAngles().x, configs->CarMinRotation(), configs->CarMaxRotation());
    // Yaw and roll are zero in the target, so easing toward it also turns the car straight along
    // the track's world axis.
    const Quat target = Quat::Euler(pitch, 0, 0);
    body->SetRotation(platform::Nlerp(body->Rotation(), target, configs->CarRotationSpeed()));
    // Leftover spin would otherwise keep turning the body away from the rotation just set.
    body->SetAngularVelocity({});
}

void RacerMovement::OnCarCompleted() {
    auto* body = rigidbody.Get();
    const auto* centre = carCenterOfMass.Get();
    if (body && centre) body->SetCenterOfMass(centre->LocalPosition());
    // The follower has to let go here, since HorizontalCarMovement writes the body's position
    // directly. Each reference is optional, and the mode changes even if some are unset.
    if (auto* follower = trackFollower.Get()) follower->SetEnabled(false);
    if (auto* collider = carCollider.Get()) collider->SetEnabled(true);
    isCarCompleted = true;
}

void RacerMovement::OnDropTires() {
    isCarCompleted = false;
    if (auto* collider = carCollider.Get()) collider->SetEnabled(false);
    if (auto* follower = trackFollower.Get()) {
        // Driving moved the body and left the follower's offset as it was on foot. Copying the
        // body's x before enabling the follower keeps the racer from jumping back to that old
        // offset; the owner's x stands in when there is no body.
        const auto* body = rigidbody.Get();
        const float bodyX = body ? body->Position().x : Owner().Position().x;
        follower->SetOffset({bodyX, follower->Offset().y});
        follower->SetEnabled(true);
    }
}
