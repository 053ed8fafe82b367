/*
 * Reacts once to being hit: the trigger volume becomes a solid, dynamic body, gets a push and a
 * spin, then shrinks away and is deactivated. The flag set at the start guards the whole sequence,
 * and nothing in this class clears it.
 */
#include "vehicle/Obstacle.h"
#include "platform/reflect/TypeBuilder.h"

#include "platform/log/Logger.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/tween/TweenSystem.h"
#include "race/GameConfigs.h"

using platform::SceneObject;
using platform::Vec3;

RACER_DEFINE_TYPE(Obstacle, "Obstacle") {
    type.Field("rigidbody", &Obstacle::rigidbody);
    type.Field("collider", &Obstacle::collider);
    type.Field("gameConfigs", &Obstacle::gameConfigs);
    type.Field("isTriggered", &Obstacle::isTriggered);
    type.Field("hitFX", &Obstacle::hitFX);
    type.Operation("OnTriggered", &Obstacle::OnTriggered);
}

namespace {
constexpr float kShrinkDelay = 1.0f;
constexpr float kShrinkDuration = 0.5f;
// Twice world forward plus half world up, whatever way the racer or the obstacle faces.
constexpr Vec3 kCrashDirection{0, 0.5f, 2};
constexpr Vec3 kCrashSpinAxis{0, 0, 1};
}  // namespace

void Obstacle::OnTriggered() {
    if (isTriggered) return;
    isTriggered = true;
    platform::Collider* volume = collider.Get();
    // The tag and layer are changed on the collider's own object, which need not be the one
    // holding this component.
    if (volume && volume->HasOwner()) {
        volume->Owner().SetTag("Untagged");
        volume->Owner().SetLayer(0);
    }
    // This must come before the forces below, because a kinematic body does not respond to them.
    if (rigidbody) rigidbody->SetKinematic(false);
    if (volume) volume->SetTrigger(false);
    if (!gameConfigs)
        platform::Logger::Instance().Error("Obstacle: gameConfigs is not set; the hit adds no force", this);
    // Without configs the force is 0, yet the obstacle still turns dynamic, bursts and shrinks.
    const float force = gameConfigs ? gameConfigs->ObstacleCrashForce() : 0.0f;
    if (rigidbody) {
        // A force of 100 pushes by (0, 50, 200).
        rigidbody->AddForce(kCrashDirection * force, platform::ForceMode::Force);
        rigidbody->AddRelativeTorque(kCrashSpinAxis * force, platform::ForceMode::Force);
    }
    if (auto* debris = hitFX.Get()) debris->EmitBurst();
    platform::Ref<SceneObject> self(&Owner());
    platform::tween::ScaleTo(Owner(), Vec3::Zero(), kShrinkDuration).SetDelay(kShrinkDelay).OnComplete([self] {
        if (self) self->SetActive(false);
    });
}
