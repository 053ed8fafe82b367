/*
 * Takes a part from pickup to mounted piece to discarded debris. Collecting switches off the
 * pickup's collider and highlight and ties the part to its mount; dropping unties it, hands it to
 * physics and starts a timer that hides it. Derived parts call these steps first and then add
 * their own effects.
 */
#include "vehicle/CollectablePart.h"
#include "platform/reflect/TypeBuilder.h"

#include "platform/core/World.h"
#include "platform/log/Logger.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reactive/Streams.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/tween/TweenSystem.h"

using platform::SceneObject;
using platform::Vec3;

RACER_DEFINE_TYPE(CollectablePart, "CollectablePart") {
    type.Field("baseCollider", &CollectablePart::baseCollider);
    type.Field("dropCollider", &CollectablePart::dropCollider);
    type.Field("sparkleFX", &CollectablePart::sparkleFX);
    type.Field("pickupFX", &CollectablePart::pickupFX);
    type.Operation("OnCollected", &CollectablePart::OnCollected);
    type.Operation("OnDropped", &CollectablePart::OnDropped);
}

namespace {
constexpr float kMountDuration = 0.3f;
constexpr float kVanishDelay = 1.0f;
}  // namespace

void CollectablePart::OnCollected(SceneObject* parent) {
    if (!parent) {
        platform::Logger::Instance().Error("CollectablePart: no mount to be collected onto", this);
        return;
    }
    if (sparkleFX) sparkleFX->SetActive(false);
    if (auto* spark = pickupFX.Get()) spark->EmitBurst();
    Owner().SetTag("Untagged");
    if (baseCollider) baseCollider->SetEnabled(false);
    // The world pose is kept so that the glide starts from where the part lay.
    Owner().SetParent(parent, true);
    platform::tween::LocalMove(Owner(), Vec3::Zero(), kMountDuration);
    // Only the position glides; the rotation snaps to the mount's at once.
    Owner().SetLocalEulerAngles(Vec3::Zero());
}

void CollectablePart::OnDropped() {
    Owner().SetParent(nullptr, true);
    if (dropCollider) dropCollider->SetEnabled(true);
    // One body per object, as the physics engine allows; a second drop keeps the first body.
    if (!Owner().GetComponent<platform::Rigidbody>()) Owner().AddComponent<platform::Rigidbody>();
    // The reference and the timer both belong to the object, not to this component, so the part
    // still vanishes if the component alone is removed.
    platform::Ref<SceneObject> self(&Owner());
    platform::rx::Timer(GetWorld(), kVanishDelay)
        .Subscribe([self](const int64_t&) {
            if (self) self->SetActive(false);
        })
        .AddTo(Owner());
}
