/*
 * Moves one reusable tire between car mount, character hand, throw and pool. Mounting and handing
 * over both start from a zero-size tire at the parent's origin and grow it, but only mounting
 * starts the spin. Dropping frees the tire, throws it and shrinks it; when the shrink ends, the
 * tire is reset for its next use.
 */
#include "vehicle/Tire.h"
#include "platform/reflect/TypeBuilder.h"

#include "platform/core/World.h"
#include "platform/log/Logger.h"
#include "platform/log/Require.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/TweenSystem.h"
#include "race/GameConfigs.h"

using platform::SceneObject;
using platform::Vec3;

RACER_DEFINE_TYPE(Tire, "Tire") {
    type.Field("rigidbody", &Tire::rigidbody);
    type.Field("gameConfigs", &Tire::gameConfigs);
    type.Field("dropCollider", &Tire::dropCollider);
    type.Field("model", &Tire::model);
    type.Operation("OnSpawned", &Tire::OnSpawned);
    type.Operation("OnCharacterHand", &Tire::OnCharacterHand);
    type.Operation("OnDropped", &Tire::OnDropped);
}

namespace {
constexpr float kGrowDuration = 0.2f;
// +170 degrees every 0.4 s: a steady 425 degrees per second.
constexpr float kSpinStepDegrees = 170.0f;
constexpr float kSpinStepSeconds = 0.4f;
constexpr float kShrinkDelay = 1.0f;
constexpr float kShrinkDuration = 0.5f;

// The parent is set first because keeping the world pose rewrites the local values, which are then
// cleared. Zero scale lets the growth start from nothing.
void PlaceAtOrigin(SceneObject& tire, SceneObject& parent) {
    tire.SetParent(&parent, true);
    tire.SetLocalPosition(Vec3::Zero());
    tire.SetLocalScale(Vec3::Zero());
    tire.SetLocalEulerAngles(Vec3::Zero());
}
}  // namespace

void Tire::OnSpawned(SceneObject* parent) {
    if (!parent) {
        platform::Logger::Instance().Error("Tire: no tire position to mount on", this);
        return;
    }
    PlaceAtOrigin(Owner(), *parent);
    // The out-back ease overshoots the target size briefly before settling on it.
    platform::tween::ScaleTo(Owner(), kMountedScale, kGrowDuration).SetEase(platform::Ease::OutBack);
    RACER_REQUIRE(model, "model is not set; the mounted tire does not spin");
    // Each loop continues from the last angle: 170, 340, then 510 degrees.
    rotateTween = platform::tween::LocalRotateBy(*model, {0, kSpinStepDegrees, 0}, kSpinStepSeconds)
                      .SetEase(platform::Ease::Linear)
                      .SetLoops(-1, platform::LoopType::Incremental);
}

void Tire::OnCharacterHand(SceneObject* hand) {
    if (!hand) {
        platform::Logger::Instance().Error("Tire: no hand point to hold the tire", this);
        return;
    }
    PlaceAtOrigin(Owner(), *hand);
    platform::tween::ScaleTo(Owner(), kHandScale, kGrowDuration).SetEase(platform::Ease::OutBack);
}

void Tire::OnDropped() {
    Owner().SetParent(nullptr, true);
    if (dropCollider) dropCollider->SetEnabled(true);
    // The body must be dynamic before it is pushed, or the forces have no effect.
    if (rigidbody) rigidbody->SetKinematic(false);
    const int side = GetWorld().Rng().Range(-1, 2);
    // With no configs the force is 0, so the tire just falls, then shrinks and is pooled as usual.
    const float force = gameConfigs ? gameConfigs->CarTireCrashForce() : 0.0f;
    if (!gameConfigs) platform::Logger::Instance().Error("Tire: gameConfigs is not set; the tire is not thrown", this);
    if (rigidbody) {
        // With a side of -1 and a force of 100, the push is (-100, 150, -10).
        rigidbody->AddForce(Vec3{static_cast<float>(side), 1.5f, -0.1f} * force, platform::ForceMode::Force);
        rigidbody->AddRelativeTorque(Vec3{1, 0, 0} * force, platform::ForceMode::Force);
    }
    // The tire may be destroyed during the 1.5 s before completion, so the callback checks a weak
    // reference.
    platform::Ref<Tire> self(this);
    platform::tween::ScaleTo(Owner(), Vec3::Zero(), kShrinkDuration).SetDelay(kShrinkDelay).OnComplete([self] {
        Tire* tire = self.Get();
        if (!tire) return;
        tire->ReturnToPool();
    });
    // The spin runs on the model and the shrink on the owner, so stopping one leaves the other
    // running.
    rotateTween.Kill(false);
}

void Tire::ReturnToPool() {
    // Hidden first, so the jump from zero back to the pooled scale is not seen.
    Owner().SetActive(false);
    Owner().SetLocalScale({kPooledScale, kPooledScale, kPooledScale});
    Owner().SetEulerAngles(Vec3::Zero());
    // Together with the collider below, this undoes what the drop switched on, so physics does not
    // move the tire at its next mount.
    if (auto* body = rigidbody.Get()) body->SetKinematic(true);
    if (auto* drop = dropCollider.Get()) drop->SetEnabled(false);
}
