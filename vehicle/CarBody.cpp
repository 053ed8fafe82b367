/*
 * Takes a car body through pickup, tire fitting, tire loss and the final drop. Tires come from the
 * scene's pool by the template's name, and no list of mounted ones is kept: removal searches below
 * the tire positions again. The wheel colliders are switched on and off along with the tires,
 * which in turn affects what IsGrounded can report.
 */
#include "vehicle/CarBody.h"
#include "platform/reflect/TypeBuilder.h"

#include "framework/pooling/PoolingSystem.h"
#include "platform/log/Logger.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/tween/TweenSystem.h"
#include "vehicle/Tire.h"

using platform::SceneObject;
using platform::Vec3;

// Content is bound by these strings, so changing one breaks templates that use it, while renaming
// just the C++ member does not.
RACER_DEFINE_TYPE(CarBody, "CarBody") {
    type.Field("tirePositions", &CarBody::tirePositions);
    type.Field("tirePrefab", &CarBody::tirePrefab);
    type.Field("frontCharacterSitPoint", &CarBody::frontCharacterSitPoint);
    type.Field("backCharacterSitPoint", &CarBody::backCharacterSitPoint);
    type.Field("paramotor", &CarBody::paramotor);
    type.Field("sawContainer", &CarBody::sawContainer);
    type.Field("baseCollider", &CarBody::baseCollider);
    type.Field("sparkleFX", &CarBody::sparkleFX);
    type.Field("dropCollider", &CarBody::dropCollider);
    type.Field("wheelColliders", &CarBody::wheelColliders);
    type.Field("isHaveTires", &CarBody::isHaveTires);
    type.Field("pickupFX", &CarBody::pickupFX);
    type.Field("burstFX", &CarBody::burstFX);
    type.Operation("OnCollected", &CarBody::OnCollected);
    type.Operation("SpawnTires", &CarBody::SpawnTires);
    type.Operation("RemoveTires", &CarBody::RemoveTires);
    type.Operation("OnDropped", &CarBody::OnDropped);
}

namespace {
constexpr float kShrinkDelay = 1.0f;
constexpr float kShrinkDuration = 0.5f;
// The wheel whose ground contact stands for the whole car.
constexpr size_t kGroundedWheel = 3;
}  // namespace

void CarBody::OnCollected(SceneObject* parent) {
    if (!parent) {
        platform::Logger::Instance().Error("CarBody: no mount to be collected onto", this);
        return;
    }
    if (sparkleFX) sparkleFX->SetActive(false);
    if (auto* spark = pickupFX.Get()) spark->EmitBurst();
    if (baseCollider) baseCollider->SetEnabled(false);
    Owner().SetTag("Untagged");
    // Re-parenting keeps the world pose, so the two lines after it are what actually snap the body
    // onto the mount.
    Owner().SetParent(parent, true);
    Owner().SetLocalPosition(Vec3::Zero());
    Owner().SetLocalEulerAngles(Vec3::Zero());
}

void CarBody::SpawnTires() {
    // Set before the pool is consulted: the flag records that the call was made, not how many
    // tires were mounted.
    isHaveTires = true;
    auto* pool = ZentroFramework::Game::Utilities::PoolingSystem::Instance.Get();
    for (const auto& position : tirePositions) {
        // A missing pool, an unset template and a dry pool all end up as a null item and share one
        // warning.
        SceneObject* item = pool && tirePrefab ? pool->InstantiateItem(tirePrefab->Name()) : nullptr;
        if (!item) {
            platform::Logger::Instance().Warning("CarBody: no free tire in the pool; a tire position stays empty",
                                                 this);
        } else if (auto* tire = item->GetComponent<Tire>(); tire && position) {
            tire->OnSpawned(position);
        }
        // Runs inside the position loop, so a body without tire positions enables no wheels.
        // Further passes just repeat the same setting, whether or not a tire was found.
        for (const auto& wheel : wheelColliders)
            if (wheel) wheel->SetEnabled(true);
    }
}

void CarBody::RemoveTires() {
    isHaveTires = false;
    if (auto* burst = burstFX.Get()) burst->EmitBurst();
    for (const auto& position : tirePositions) {
        if (!position) continue;
        if (auto* tire = position->GetComponentInChildren<Tire>()) tire->OnDropped();
    }
    for (const auto& wheel : wheelColliders)
        if (wheel) wheel->SetEnabled(false);
}

void CarBody::OnDropped() {
    Owner().SetParent(nullptr, true);
    if (dropCollider) dropCollider->SetEnabled(true);
    if (!Owner().GetComponent<platform::Rigidbody>()) Owner().AddComponent<platform::Rigidbody>();
    // The callback runs about 1.5 s later, when the body may already be destroyed; the Ref can be
    // tested then, a raw pointer could not.
    platform::Ref<SceneObject> self(&Owner());
    platform::tween::ScaleTo(Owner(), Vec3::Zero(), kShrinkDuration).SetDelay(kShrinkDelay).OnComplete([self] {
        if (self) self->SetActive(false);
    });
}

bool CarBody::IsGrounded() const {
    // The size test comes first so that index 3 is read only when it exists: with three wheels, 3
    // <= 3 gives false.
    if (wheelColliders.size() <= kGroundedWheel || !wheelColliders[kGroundedWheel]) return false;
    return wheelColliders[kGroundedWheel]->IsGrounded();
}
