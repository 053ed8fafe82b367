#include "racers/PlayerMovement.h"
#include "platform/reflect/TypeBuilder.h"

#include "platform/input/TouchService.h"
#include "platform/log/Require.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reactive/Streams.h"
#include "platform/spline/SplineFollower.h"
#include "race/GameConfigs.h"
#include "racers/Player.h"
#include "vehicle/CarBody.h"

using platform::Clamp;
using platform::Clamp01;
using platform::Quat;
using platform::Vec2;
using platform::Vec3;

RACER_DEFINE_TYPE(PlayerMovement, "PlayerMovement") {
    type.Field("gameConfigs", &PlayerMovement::gameConfigs);
    type.Field("rigidbody", &PlayerMovement::rigidbody);
    type.Field("root", &PlayerMovement::root);
    type.Field("onGameStart", &PlayerMovement::onGameStart);
    type.Field("onGameEnded", &PlayerMovement::onGameEnded);
    type.Field("trackFollower", &PlayerMovement::trackFollower);
    type.Field("player", &PlayerMovement::player);
    type.Field("carCollider", &PlayerMovement::carCollider);
    type.Field("carCenterOfMass", &PlayerMovement::carCenterOfMass);
    type.Field("use", &PlayerMovement::use);
    type.Field("isCarCompleted", &PlayerMovement::isCarCompleted);
    type.Field("carMinSpeed", &PlayerMovement::carMinSpeed);
    type.Field("carMaxSpeed", &PlayerMovement::carMaxSpeed);
    type.Operation("OnCarCompleted", &PlayerMovement::OnCarCompleted);
    type.Operation("OnDropTires", &PlayerMovement::OnDropTires);
}

platform::SplineFollower* PlayerMovement::TrackFollower() const { return trackFollower.Get(); }
platform::Rigidbody* PlayerMovement::Body() const { return rigidbody.Get(); }
const GameAssets::Scripts::GameConfigs* PlayerMovement::Configs() const { return gameConfigs.Get(); }

void PlayerMovement::OnEnable() {
    if (const auto* configs = gameConfigs.Get()) {
        carMinSpeed = configs->CarMinSpeed();
        carMaxSpeed = configs->CarMaxSpeed();
    }
    auto* started = onGameStart.Get();
    if (!started) return;
    // The callbacks hold a weak reference: the component may be freed before its object.
    platform::Ref<PlayerMovement> self(this);
    started->AsObservable()
        .Subscribe([self](const platform::rx::Unit&) {
            PlayerMovement* movement = self.Get();
            if (!movement) return;
            if (auto* body = movement->rigidbody.Get()) body->SetKinematic(false);
        })
        .AddTo(*this);
    auto tick = platform::rx::EveryUpdate(GetWorld()).SkipUntil(started->AsObservable());
    const auto* ended = onGameEnded.Get();
    auto ticking = ended ? tick.TakeUntil(ended->AsObservable()) : tick;
    ticking
        .Subscribe([self](const int64_t& frame) {
            if (PlayerMovement* movement = self.Get()) movement->OnUpdate(frame);
        })
        .AddTo(*this);
}

Vec2 PlayerMovement::ReadDrag() const {
    const auto* touch = GetWorld().Service<platform::TouchService>();
    return touch ? touch->GetScreenDelta(use) : Vec2{};
}

void PlayerMovement::OnUpdate(int64_t) {
    const Vec2 drag = ReadDrag();
    if (drag.x * drag.x + drag.y * drag.y >= kMinSqrDrag) {
        if (isCarCompleted) HorizontalCarMovement(drag);
        else Horizontal(drag);
    }
    Tilt(drag);
    SetSpeed();
}

void PlayerMovement::Horizontal(Vec2 drag) {
    const auto* configs = gameConfigs.Get();
    auto* follower = trackFollower.Get();
    RACER_REQUIRE(configs, "gameConfigs is not set; the racer does not steer");
    RACER_REQUIRE(follower, "trackFollower is not set; the racer does not steer");
    const float limit = configs->PlayerHorizontalClampedXValue();
    const float k = Clamp01(configs->HorizontalMovementSpeed());
    const Vec2 offset = follower->Offset();
    const float targetX = Clamp(offset.x + drag.x, -limit, limit);
    follower->SetOffset({offset.x + (targetX - offset.x) * k, offset.y + (0.0f - offset.y) * k});
}

void PlayerMovement::HorizontalCarMovement(Vec2 drag) {
    const auto* configs = gameConfigs.Get();
    auto* body = rigidbody.Get();
    RACER_REQUIRE(configs, "gameConfigs is not set; the racer does not steer");
    RACER_REQUIRE(body, "rigidbody is not set; the racer does not steer");
    const float limit = configs->PlayerHorizontalClampedXValue();
    const float k = Clamp01(configs->HorizontalMovementSpeed());
    const Vec3 p = body->Position();
    const float targetX = Clamp(p.x + drag.x, -limit, limit);
    body->SetPosition({p.x + (targetX - p.x) * k, p.y, p.z});
}

Quat PlayerMovement::LeanTarget(Quat current, Vec2 drag, float clampedAngle) {
    return {current.x, Clamp(drag.x, -clampedAngle, clampedAngle), current.z, current.w};
}

void PlayerMovement::Tilt(Vec2 drag) {
    const auto* configs = gameConfigs.Get();
    auto* crewRoot = root.Get();
    RACER_REQUIRE(configs, "gameConfigs is not set; the crew does not lean");
    RACER_REQUIRE(crewRoot, "root is not set; the crew does not lean");
    const Quat q = crewRoot->LocalRotation();
    const Quat target = LeanTarget(q, drag, configs->TiltClampedAngle());
    crewRoot->SetLocalRotation(platform::Nlerp(q, target, configs->TiltSpeed()));
}

void PlayerMovement::SetSpeed() {
    const Player* racer = player.Get();
    const CarBody* body = racer ? racer->CurrentCarBody() : nullptr;
    if (body && body->IsHaveTires()) SetCarSpeed();
    else SetWalkSpeed();
}

void PlayerMovement::SetWalkSpeed() {
    const auto* configs = gameConfigs.Get();
    auto* body = rigidbody.Get();
    RACER_REQUIRE(configs, "gameConfigs is not set; the racer keeps its speed");
    RACER_REQUIRE(body, "rigidbody is not set; the racer keeps its speed");
    const Vec3 v = body->Velocity();
    body->SetVelocity({v.x, v.y, Clamp(v.z, configs->WalkMinSpeed(), configs->WalkMaxSpeed())});
}

void PlayerMovement::SetCarSpeed() {
    const auto* configs = gameConfigs.Get();
    auto* body = rigidbody.Get();
    RACER_REQUIRE(configs, "gameConfigs is not set; the racer keeps its speed");
    RACER_REQUIRE(body, "rigidbody is not set; the racer keeps its speed");
    const Player* racer = player.Get();
    if (racer && racer->IsHaveParamotor()) {
        carMinSpeed = configs->CarParamotorMinSpeed();
        carMaxSpeed = configs->CarParamotorMaxSpeed();
    } else {
        carMinSpeed = configs->CarMinSpeed();
        carMaxSpeed = configs->CarMaxSpeed();
    }
    const Vec3 v = body->Velocity();
    const float target = Clamp(v.z, carMinSpeed, carMaxSpeed);
    const float a = Clamp01(configs->AccelerateSpeed());
    body->SetVelocity({v.x, v.y, v.z + (target - v.z) * a});
    ClampRigidbodyRotation();
}

void PlayerMovement::ClampRigidbodyRotation() {
    const auto* configs = gameConfigs.Get();
    auto* body = rigidbody.Get();
    RACER_REQUIRE(configs, "gameConfigs is not set; the car does not level out");
    RACER_REQUIRE(body, "rigidbody is not set; the car does not level out");
    // The engine reports angles in [0, 360): a slight nose-down pitch (355) clamps to the upper bound.
    const float pitch = Clamp(Owner().EulerAngles().x, configs->CarMinRotation(), configs->CarMaxRotation());
    const Quat target = Quat::Euler(pitch, 0, 0);
    body->SetRotation(platform::Nlerp(body->Rotation(), target, configs->CarRotationSpeed()));
    body->SetAngularVelocity({});
}

void PlayerMovement::OnCarCompleted() {
    auto* body = rigidbody.Get();
    const auto* centre = carCenterOfMass.Get();
    if (body && centre) body->SetCenterOfMass(centre->LocalPosition());
    if (auto* follower = trackFollower.Get()) follower->SetEnabled(false);
    if (auto* collider = carCollider.Get()) collider->SetEnabled(true);
    isCarCompleted = true;
}

void PlayerMovement::OnDropTires() {
    isCarCompleted = false;
    if (auto* collider = carCollider.Get()) collider->SetEnabled(false);
    if (auto* follower = trackFollower.Get()) {
        const auto* body = rigidbody.Get();
        const float bodyX = body ? body->Position().x : Owner().Position().x;
        follower->SetOffset({bodyX, follower->Offset().y});
        follower->SetEnabled(true);
    }
}
