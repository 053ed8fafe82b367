/*
 * Turns the finger's drag into steering, lean and speed for the player's racer. Enabling
 * subscribes to the race start and end events, and between them each frame reads the drag once and
 * passes it on. Steering and the choice of speed live in the base class, which calls back here for
 * the racer and for the walking speed.
 */
#include "racers/PlayerMovement.h"
#include "platform/reflect/TypeBuilder.h"

#include "platform/input/TouchService.h"
#include "platform/log/Require.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reactive/Streams.h"
#include "race/GameConfigs.h"
#include "racers/Player.h"

using platform::Clamp;
using platform::Quat;
using platform::Vec2;
using platform::Vec3;

RACER_DEFINE_TYPE(PlayerMovement, "PlayerMovement") {
    type.Field("player", &PlayerMovement::player);
    type.Field("use", &PlayerMovement::use);
}

// Defined here because the conversion to PickupRacer needs the full Player type, which the header
// only forward-declares.
const PickupRacer* PlayerMovement::Racer() const { return player.Get(); }

void PlayerMovement::OnEnable() {
    if (const auto* configs = gameConfigs.Get()) {
        // Starting values only: SetCarSpeed overwrites both bounds whenever it runs.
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
    // Without an end event the tick has no stop but the subscription's own lifetime.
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
    // Compares squares, which avoids a root. Only steering is skipped without a drag: Tilt still
    // runs to ease the lean back, and SetSpeed keeps the racer moving.
    if (drag.x * drag.x + drag.y * drag.y >= kMinSqrDrag) {
        if (isCarCompleted) HorizontalCarMovement(drag);
        else Horizontal(drag);
    }
    Tilt(drag);
    SetSpeed();
}

Quat PlayerMovement::LeanTarget(Quat current, Vec2 drag, float clampedAngle) {
    // With a clampedAngle of 0.3, a drag.x of 12 gives y = 0.3 and no drag gives y = 0.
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

void PlayerMovement::SetWalkSpeed() {
    const auto* configs = gameConfigs.Get();
    auto* body = rigidbody.Get();
    RACER_REQUIRE(configs, "gameConfigs is not set; the racer keeps its speed");
    RACER_REQUIRE(body, "rigidbody is not set; the racer keeps its speed");
    const Vec3 v = body->Velocity();
    // Applied at once, not eased: with bounds 4 to 6, a body at rest moves at 4 after one call.
    body->SetVelocity({v.x, v.y, Clamp(v.z, configs->WalkMinSpeed(), configs->WalkMaxSpeed())});
}
