/*
 * Steers an AI racer towards nearby pickups and keeps it within a distance band around the player.
 * OnEnable copies speed limits from the shared configs and subscribes to the start and end events,
 * between which OnUpdate runs. Each update picks a target, moves sideways, tilts the crew, sets
 * the speed, and finally lets SetChallenge correct position and limits.
 */
#include "racers/AIMovement.h"
#include "platform/reflect/TypeBuilder.h"

#include <cmath>
#include <limits>

#include "platform/core/FindComponents.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reactive/Streams.h"
#include "platform/spline/SplineFollower.h"
#include "race/GameConfigs.h"
#include "racers/AIPlayer.h"
#include "racers/Player.h"
#include "vehicle/CarBody.h"

using platform::Clamp;
using platform::Clamp01;
using platform::Quat;
using platform::Vec2;
using platform::Vec3;

RACER_DEFINE_TYPE(AIMovement, "AIMovement") {
    type.Field("aiPlayer", &AIMovement::aiPlayer);
    type.Field("overlapBoxCenter", &AIMovement::overlapBoxCenter);
    type.Field("walkMinSpeed", &AIMovement::walkMinSpeed);
    type.Field("walkMaxSpeed", &AIMovement::walkMaxSpeed);
}

const PickupRacer* AIMovement::Racer() const { return aiPlayer.Get(); }
Player* AIMovement::FoundPlayer() const { return player.Get(); }

// Ties go to the even neighbour: 1.5 and 2.5 both give 2, and -0.5 gives 0. Steering and tilting
// compare positions rounded this way, so small offsets within one lane cause no movement.
float AIMovement::RoundHalfToEven(float v) {
    const float down = std::floor(v);
    const float rest = v - down;
    if (rest < 0.5f) return down;
    if (rest > 0.5f) return down + 1.0f;
    return std::fmod(down, 2.0f) == 0.0f ? down : down + 1.0f;
}

void AIMovement::OnEnable() {
    player = platform::FindComponent<Player>(GetWorld());
    // Working copies, because SetChallenge overwrites them per racer and must not alter the shared
    // asset. Enabling again restores the configured limits.
    if (const auto* configs = gameConfigs.Get()) {
        carMinSpeed = configs->CarMinSpeed();
        carMaxSpeed = configs->CarMaxSpeed();
        walkMinSpeed = configs->WalkMinSpeed();
        walkMaxSpeed = configs->WalkMaxSpeed();
    }
    // The callbacks hold a weak reference: the component may be freed before its object.
    platform::Ref<AIMovement> self(this);
    auto setKinematic = [self](bool kinematic) {
        AIMovement* movement = self.Get();
        if (!movement) return;
        if (auto* body = movement->rigidbody.Get()) body->SetKinematic(kinematic);
    };
    const auto* ended = onGameEnded.Get();
    if (ended) {
        ended->AsObservable().Subscribe([setKinematic](const platform::rx::Unit&) { setKinematic(true); }).AddTo(*this);
    }
    // Without a start event the racer never ticks, though the end event can still make its body
    // kinematic.
    auto* started = onGameStart.Get();
    if (!started) return;
    started->AsObservable().Subscribe([setKinematic](const platform::rx::Unit&) { setKinematic(false); }).AddTo(*this);
    // Updates are dropped until the start event and stop for good at the end event; a later start
    // does not revive this subscription.
    auto tick = platform::rx::EveryUpdate(GetWorld()).SkipUntil(started->AsObservable());
    auto ticking = ended ? tick.TakeUntil(ended->AsObservable()) : tick;
    ticking
        .Subscribe([self](const int64_t& frame) {
            if (AIMovement* movement = self.Get()) movement->OnUpdate(frame);
        })
        .AddTo(*this);
}

platform::SceneObject* AIMovement::GetNearestInteractable() const {
    const auto* configs = gameConfigs.Get();
    auto* physics = platform::PhysicsWorld::Of(GetWorld());
    if (!configs || !physics) return nullptr;
    const platform::SceneObject* centre = overlapBoxCenter.Get();
    // The search box may be centred on a separate object, but the nearest pickup is measured from
    // the racer itself.
    const Vec3 boxCentre = centre ? centre->Position() : Owner().Position();
    const int mask = platform::LayerMask::GetMask({kInteractableLayer});
    std::vector<platform::Collider*>& found = overlapScratch_;
    physics->OverlapBox(boxCentre, configs->OverlapBoxSize(), Quat::Identity(), mask,
                        platform::QueryTriggerInteraction::Collide, found);
    const Vec3 self = Owner().Position();
    platform::SceneObject* nearest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (platform::Collider* collider : found) {
        if (!collider) continue;
        platform::SceneObject& object = collider->Owner();
        const float distance = platform::Distance(self, object.Position());
        if (distance < best) {  // strict: the first of equal distances stays
            best = distance;
            nearest = &object;
        }
    }
    return nearest;
}

void AIMovement::OnUpdate(int64_t) {
    platform::SceneObject* nearest = GetNearestInteractable();
    lastTarget_ = nearest;
    const Vec3 self = Owner().Position();
    // With no pickup in reach the target is x = 0 at the racer's own height and depth, so it
    // drifts back to the middle.
    const Vec3 target = nearest ? nearest->Position() : Vec3{0, self.y, self.z};
    if (RoundHalfToEven(target.x) != RoundHalfToEven(self.x)) {
        if (isCarCompleted) HorizontalCarMovement({target.x, target.y});
        else Horizontal({target.x, target.y});
    }
    Tilt(target);
    SetSpeed();
    SetChallenge();
}

void AIMovement::Tilt(Vec3 target) {
    const auto* configs = gameConfigs.Get();
    auto* crewRoot = root.Get();
    if (!configs || !crewRoot) return;
    const Quat q = crewRoot->LocalRotation();
    const float bound = configs->TiltClampedAngle();
    const bool sameLane = RoundHalfToEven(target.x) == RoundHalfToEven(Owner().Position().x);
    // In the target's lane the current y is kept, so the tilt holds. Otherwise target.x is
    // clamped: with a bound of 0.2, a target at x = 4 gives 0.2, and a blend of 0.2 from level
    // reaches about 0.04 this step.
    const float c = sameLane ? q.y : Clamp(target.x, -bound, bound);
    crewRoot->SetLocalRotation(platform::Nlerp(q, Quat{q.x, c, q.z, q.w}, configs->TiltSpeed()));
}

void AIMovement::SetWalkSpeed() {
    auto* body = rigidbody.Get();
    if (!body) return;
    const Vec3 v = body->Velocity();
    // Only the forward component is limited. When SetChallenge has made both limits equal, this
    // pins z to that speed.
    body->SetVelocity({v.x, v.y, Clamp(v.z, walkMinSpeed, walkMaxSpeed)});
}

void AIMovement::SetChallenge() {
    const auto* configs = gameConfigs.Get();
    // A player racer that woke after this component is found on the first step instead.
    if (!player) player = platform::FindComponent<Player>(GetWorld());
    const Player* racer = player.Get();
    if (!configs || !racer) return;
    const float ahead = configs->AIMaxDistanceToPlayer();
    const float behind = configs->AIMinDistanceToPlayer();
    const Vec3 start = Owner().Position();
    // With the player at z = 100 and a limit of 3, an AI at 105 is put back to 103. Exactly on the
    // limit nothing happens.
    if (start.z > racer->Owner().Position().z + ahead) {
        Owner().SetPosition({start.x, start.y, racer->Owner().Position().z + ahead});
        const float slow = configs->WalkMinSpeed() - kSlowDownBelowWalkMin;
        // Equal minimum and maximum leave no range, and the values persist after the racer is back
        // inside the band, until the other branch or OnEnable replaces them.
        carMinSpeed = carMaxSpeed = walkMinSpeed = walkMaxSpeed = slow;
        band_.OnNext({AIReaction::BandSlow, {}});
    }
    // The player's z is read again: the first branch may have moved the AI, not the player.
    const float playerZ = racer->Owner().Position().z;
    // With the player at 100 and a limit of 10, an AI at 85 is moved up to 90.
    if (Owner().Position().z < playerZ - behind) {
        Owner().SetPosition({start.x, start.y, playerZ - behind});
        carMinSpeed = carMaxSpeed = configs->CarParamotorMaxSpeed();
        walkMinSpeed = walkMaxSpeed = configs->WalkMaxSpeed();
        // Sent after the position and limits are set, so a subscriber sees the corrected racer.
        band_.OnNext({AIReaction::BandBoost, {}});
        if (AIPlayer* ai = aiPlayer.Get()) ai->SpawnFakeBody();
    }
    // Runs inside the band too, and comes last so that it follows any change of limits made above.
    if (auto* body = rigidbody.Get()) EaseForwardSpeed(*body, *configs);
}
