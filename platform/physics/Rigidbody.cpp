/*
 * Gives a game object a rigid body whose settings sit in plain fields, while the simulated Bullet
 * body is reached through a proxy once a physics world has registered it. Changes that need the
 * body built anew are marked dirty; most accessors flush those changes before they touch Bullet,
 * so callers needn't care about order. Forces gather in pending sums, whereas impulses and
 * velocity changes act at once. Without a live body, setters and getters work on the stored fields
 * alone.
 */
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/TypeBuilder.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/detail/BulletWorld.h"

namespace platform {

using detail::BodyProxy;
using detail::FromBt;
using detail::ToBt;

RACER_DEFINE_TYPE(platform::Rigidbody, "Rigidbody") {
    // Fields are bound straight to the members, so a value set through reflection passes none of
    // the clamping or dirty marking in the setters.
    type.Field("mass", &Rigidbody::mass_);
    type.Field("drag", &Rigidbody::drag_);
    type.Field("angularDrag", &Rigidbody::angularDrag_);
    type.Field("useGravity", &Rigidbody::useGravity_);
    type.Field("isKinematic", &Rigidbody::isKinematic_);
    type.Field("automaticCenterOfMass", &Rigidbody::automaticCenterOfMass_);
    type.Field("centerOfMass", &Rigidbody::centerOfMass_);
    type.Field("constraints", &Rigidbody::constraints_);
    type.Operation("SetKinematic", &Rigidbody::SetKinematic);
    type.Operation("SetUseGravity", &Rigidbody::SetUseGravity);
    type.Operation("WakeUp", &Rigidbody::WakeUp);
}

namespace {

/// The simulated body when it is current and dynamic; builds pending changes first.
btRigidBody* LiveDynamic(PhysicsWorld* physics, void* proxy, bool kinematic) {
    // The cheap exits come before the flush, which may build or replace the Bullet body; `rb` is
    // therefore read only afterwards. The argument is the component's mode, `b->kinematic` that of
    // the built body, and both must be dynamic.
    if (!physics || !proxy || kinematic) return nullptr;
    physics->Flush();
    auto* b = static_cast<BodyProxy*>(proxy);
    return b->rb && !b->kinematic ? b->rb.get() : nullptr;
}

}  // namespace

Rigidbody::~Rigidbody() {
    if (physics_) physics_->Unregister(*this);
}

void Rigidbody::OnEnable() {
    // A set `physics_` means already registered, so enabling twice does not register twice.
    if (physics_ || !HasOwner() || !Owner().GetWorld()) return;
    if (auto* physics = PhysicsWorld::Of(*Owner().GetWorld())) physics->Register(*this);
}

void Rigidbody::OnDisable() {
    if (physics_) physics_->Unregister(*this);
}

void Rigidbody::Changed() {
    if (physics_) physics_->MarkDirty(*this);
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (isKinematic_ == kinematic) return;
    isKinematic_ = kinematic;
    // Velocities, queued forces and move targets belong to the old mode; clearing them keeps any
    // from leaking into the new one.
    velocity_ = angularVelocity_ = Vec3{};
    pendingForce_ = pendingTorque_ = Vec3{};
    hasMoveTarget_ = hasMoveRotation_ = false;
    Changed();
}

void Rigidbody::SetUseGravity(bool use) {
    useGravity_ = use;
    // Bullet does not integrate a sleeping body, so without waking it a change of gravity would go
    // unnoticed.
    WakeUp();
}

void Rigidbody::SetMass(float mass) {
    // Bullet takes zero mass to mean immovable, so 0 becomes 0.0001. Clamping before comparing
    // means that setting 0 twice marks the body dirty only once.
    mass = std::max(mass, 1e-4f);
    if (mass_ == mass) return;
    mass_ = mass;
    Changed();
}

void Rigidbody::SetDrag(float drag) { drag_ = std::max(drag, 0.0f); }

void Rigidbody::SetAngularDrag(float angularDrag) { angularDrag_ = std::max(angularDrag, 0.0f); }

void Rigidbody::SetConstraints(int constraints) {
    if (constraints_ == constraints) return;
    constraints_ = constraints;
    Changed();
}

Vec3 Rigidbody::Position() const { return HasOwner() ? Owner().Position() : Vec3{}; }

Quat Rigidbody::Rotation() const { return HasOwner() ? Owner().Rotation() : Quat::Identity(); }

namespace {

/// Puts the simulated body where its object now is, without giving it a velocity.
void Teleport(PhysicsWorld::Impl* physics, void* proxy) {
    if (!physics || !proxy) return;
    physics->Flush();
    auto* b = static_cast<BodyProxy*>(proxy);
    if (!b->rb) return;
    const SceneObject& o = b->body->Owner();
    const Vec3 p = o.Position();
    const Quat q = o.Rotation();
    // Bullet places a body by its centre of mass, not by the object's origin. With the object at
    // (0, 1, 0), an offset of (0, 0.5, 0) and a half turn about x, the body goes to (0, 0.5, 0).
    btTransform t(ToBt(q), ToBt(p + q * b->comOffset));
    physics->Unrest(*b->rb);
    b->rb->setWorldTransform(t);
    // Bullet derives a kinematic body's velocity from the gap between these two transforms;
    // setting both keeps the jump from counting as motion.
    b->rb->setInterpolationWorldTransform(t);
    b->writtenPosition = p;
    b->writtenRotation = q;
    if (!b->kinematic) b->rb->activate(true);
}

}  // namespace

void Rigidbody::SetPosition(Vec3 position) {
    if (!HasOwner()) return;
    Owner().SetPosition(position);
    // Drops a target left by an earlier MovePosition, which would otherwise compete with this
    // pose. A rotation target stays.
    hasMoveTarget_ = false;
    Teleport(physics_ ? physics_->impl_.get() : nullptr, proxy_);
}

void Rigidbody::SetRotation(Quat rotation) {
    if (!HasOwner()) return;
    Owner().SetRotation(rotation.Normalized());
    hasMoveRotation_ = false;
    Teleport(physics_ ? physics_->impl_.get() : nullptr, proxy_);
}

void Rigidbody::MovePosition(Vec3 position) {
    // Only a registered kinematic body gets a target to move to; any other is teleported at once.
    // A second call before the target is used replaces the first.
    if (!isKinematic_ || !physics_) {
        SetPosition(position);
        return;
    }
    hasMoveTarget_ = true;
    movePosition_ = position;
    if (proxy_) physics_->impl_->Note(*static_cast<BodyProxy*>(proxy_));
}

void Rigidbody::MoveRotation(Quat rotation) {
    if (!isKinematic_ || !physics_) {
        SetRotation(rotation);
        return;
    }
    hasMoveRotation_ = true;
    moveRotation_ = rotation.Normalized();
    if (proxy_) physics_->impl_->Note(*static_cast<BodyProxy*>(proxy_));
}

Vec3 Rigidbody::Velocity() const {
    if (physics_ && proxy_) {
        physics_->Flush();
        auto* b = static_cast<BodyProxy*>(proxy_);
        // The Bullet body is believed only if it was built in the component's present mode;
        // otherwise the stored velocity answers, or zero for a kinematic body.
        if (b->rb && b->kinematic == isKinematic_) return FromBt(b->rb->getLinearVelocity());
    }
    return isKinematic_ ? Vec3{} : velocity_;
}

void Rigidbody::SetVelocity(Vec3 velocity) {
    if (isKinematic_) return;
    if (btRigidBody* rb = LiveDynamic(physics_, proxy_, isKinematic_)) {
        rb->setLinearVelocity(ToBt(velocity));
        rb->activate(true);
    }
    // Stored even when no live body exists, so that Velocity() can still return it.
    velocity_ = velocity;
}

Vec3 Rigidbody::AngularVelocity() const {
    if (physics_ && proxy_) {
        physics_->Flush();
        auto* b = static_cast<BodyProxy*>(proxy_);
        if (b->rb && b->kinematic == isKinematic_) return FromBt(b->rb->getAngularVelocity());
    }
    return isKinematic_ ? Vec3{} : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vec3 angularVelocity) {
    if (isKinematic_) return;
    if (btRigidBody* rb = LiveDynamic(physics_, proxy_, isKinematic_)) {
        rb->setAngularVelocity(ToBt(angularVelocity));
        rb->activate(true);
    }
    angularVelocity_ = angularVelocity;
}

Vec3 Rigidbody::GetPointVelocity(Vec3 worldPoint) const {
    // Spin adds the cross product with the arm from the centre of mass: at 2 rad/s about y, a
    // point 3 m along x gains (0, 0, -6).
    return Velocity() + Cross(AngularVelocity(), worldPoint - WorldCenterOfMass());
}

Vec3 Rigidbody::CenterOfMass() const {
    // An automatic centre depends on pending changes, so they are built first; one set by hand can
    // be returned as it is.
    if (physics_ && automaticCenterOfMass_) physics_->Flush();
    return centerOfMass_;
}

void Rigidbody::SetCenterOfMass(Vec3 localCenter) {
    automaticCenterOfMass_ = false;
    centerOfMass_ = localCenter;
    Changed();
}

void Rigidbody::ResetCenterOfMass() {
    automaticCenterOfMass_ = true;
    Changed();
}

Vec3 Rigidbody::WorldCenterOfMass() const {
    return HasOwner() ? Owner().TransformPoint(CenterOfMass()) : CenterOfMass();
}

void Rigidbody::ApplyLinear(Vec3 value, ForceMode mode) {
    if (isKinematic_) return;
    // With mass 2 and value (4, 0, 0), Force queues 4 and Acceleration 8, while Impulse adds 2 to
    // the velocity at once and VelocityChange adds 4.
    switch (mode) {
        case ForceMode::Force: pendingForce_ += value; break;
        case ForceMode::Acceleration: pendingForce_ += value * mass_; break;
        case ForceMode::Impulse: SetVelocity(Velocity() + value / std::max(mass_, 1e-4f)); break;
        case ForceMode::VelocityChange: SetVelocity(Velocity() + value); break;
    }
}

void Rigidbody::ApplyAngular(Vec3 value, ForceMode mode) {
    if (isKinematic_) return;
    btRigidBody* rb = LiveDynamic(physics_, proxy_, isKinematic_);
    switch (mode) {
        case ForceMode::Force: pendingTorque_ += value; break;
        case ForceMode::Acceleration:
            // Torque that gives this angular acceleration with the body's inertia.
            if (rb) {
                const btMatrix3x3& inv = rb->getInvInertiaTensorWorld();
                // Torque is inertia times angular acceleration; Bullet keeps the inverse world
                // inertia, hence the inversion back.
                pendingTorque_ += FromBt(inv.inverse() * ToBt(value));
            } else {
                // With no live body there is no inertia tensor, so mass stands in for it.
                pendingTorque_ += value * mass_;
            }
            break;
        case ForceMode::Impulse:
            if (rb) {
                rb->applyTorqueImpulse(ToBt(value));
                rb->activate(true);
                // Bullet has applied the inertia, so the result is read back to keep the stored
                // copy in step.
                angularVelocity_ = FromBt(rb->getAngularVelocity());
            } else {
                angularVelocity_ += value / std::max(mass_, 1e-4f);
            }
            break;
        case ForceMode::VelocityChange: SetAngularVelocity(AngularVelocity() + value); break;
    }
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) { ApplyLinear(force, mode); }

void Rigidbody::AddRelativeForce(Vec3 force, ForceMode mode) { ApplyLinear(Rotation() * force, mode); }

void Rigidbody::AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
    ApplyLinear(force, mode);
    // The arm from the centre of mass turns the push into a torque: (0, 0, 10) applied 2 m along x
    // gives (0, -20, 0). A push through the centre gives none.
    ApplyAngular(Cross(worldPoint - WorldCenterOfMass(), force), mode);
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) { ApplyAngular(torque, mode); }

void Rigidbody::AddRelativeTorque(Vec3 torque, ForceMode mode) { ApplyAngular(Rotation() * torque, mode); }

bool Rigidbody::IsSleeping() const {
    // Does not flush, so it reports the body as last built.
    if (!physics_ || !proxy_ || isKinematic_) return false;
    auto* b = static_cast<BodyProxy*>(proxy_);
    return b->rb && !b->kinematic && !b->rb->isActive();
}

void Rigidbody::WakeUp() {
    if (btRigidBody* rb = LiveDynamic(physics_, proxy_, isKinematic_)) rb->activate(true);
}

void Rigidbody::Sleep() {
    if (btRigidBody* rb = LiveDynamic(physics_, proxy_, isKinematic_)) {
        // Zeroed before sleeping, so that the body does not resume its old motion when woken.
        rb->setLinearVelocity(btVector3(0, 0, 0));
        rb->setAngularVelocity(btVector3(0, 0, 0));
        rb->setActivationState(ISLAND_SLEEPING);
    }
    velocity_ = angularVelocity_ = Vec3{};
}

}  // namespace platform
