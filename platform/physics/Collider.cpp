/*
 * Ties a collider component to the physics world: enabling registers it, disabling or destroying
 * unregisters it, and edits in between mark its record dirty for a later rebuild. While physics_
 * is null, edits only change the fields.
 */
#include "platform/physics/Collider.h"
#include "platform/reflect/TypeBuilder.h"

#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

RACER_DEFINE_TYPE(platform::Collider, "Collider") {
    type.Field("isTrigger", &Collider::isTrigger_);
    type.Field("center", &Collider::center_);
    type.Operation("SetTrigger", &Collider::SetTrigger);
}

void Collider::FieldWritten(std::string_view) { ShapeChanged(); }

// The physics world's record points back at this collider, so it must be dropped before the memory
// goes.
Collider::~Collider() {
    if (physics_) physics_->Unregister(*this);
}

void Collider::SetTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider::SetCenter(Vec3 center) {
    if (center_ == center) return;
    center_ = center;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (physics_) physics_->MarkDirty(*this);
}

Rigidbody* Collider::AttachedRigidbody() const {
    if (!HasOwner()) return nullptr;
    for (const SceneObject* o = &Owner(); o; o = o->Parent())
        for (const auto& c : o->Components())
            if (auto* body = dynamic_cast<Rigidbody*>(c.get()); body && body->IsActiveAndEnabled()) return body;
    return nullptr;
}

Vec3 Collider::WorldCenter() const {
    if (!HasOwner()) return center_;
    return Owner().TransformPoint(center_);
}

void Collider::OnEnable() {
    // A collider enabled before its world has physics stays unregistered here; the PhysicsWorld
    // constructor picks up active ones through Adopt.
    if (physics_ || !HasOwner() || !Owner().GetWorld()) return;
    if (auto* physics = PhysicsWorld::Of(*Owner().GetWorld())) physics->Register(*this);
}

void Collider::OnDisable() {
    if (physics_) physics_->Unregister(*this);
}

}  // namespace platform
