// PhysicsWorld::Impl: the fixed step's passes around Bullet's simulation (poses in, poses out, wheel rays).
#include <algorithm>
#include <cmath>

#include "platform/core/Scene.h"
#include "platform/log/Logger.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/WheelCollider.h"
#include "platform/physics/detail/BulletWorld.h"

namespace platform {

using detail::BodyProxy;
using detail::ColliderProxy;
using detail::ContactPair;
using detail::FromBt;
using detail::ToBt;

namespace {

bool SameVec(Vec3 a, Vec3 b) { return a == b; }

/// True when `o`'s parent chain is still `chain`.
bool SameAncestors(const SceneObject& o, const std::vector<const SceneObject*>& chain) {
    const SceneObject* p = o.Parent();
    for (const SceneObject* expected : chain) {
        if (p != expected) return false;
        p = p->Parent();
    }
    return p == nullptr;
}

}  // namespace

void PhysicsWorld::Impl::SyncBeforeStep(float dt) {
    Flush();
    // One pass over the colliders noted since the last step, in id order: changes the components cannot announce
    // (re-parenting, layers, scale), and the colliders whose pose is to be pushed once those changes are built.
    // A collider not noted kept its layer and pose version, so this pass would find nothing to do about it.
    posePending.clear();
    colliderVisits.swap(colliderNotes);
    colliderNotes.clear();
    std::sort(colliderVisits.begin(), colliderVisits.end(),
              [](const ColliderProxy* x, const ColliderProxy* y) { return x->id < y->id; });
    for (ColliderProxy* c : colliderVisits) c->noteSlot = -1;
    for (ColliderProxy* c : colliderVisits) {
        const SceneObject& o = c->collider->Owner();
        if (o.Layer() != c->layer || c->collider->IsTrigger() != c->trigger) {
            c->dirty = true;
            anyDirty = true;
            continue;
        }
        // Re-parenting and scale changes move the pose version; an unchanged version needs no further look.
        const bool posed = c->seenPoseVersion == o.PoseVersion();
        if (!posed && (!SameAncestors(o, c->ancestors) || !SameVec(o.LossyScale(), c->scale))) {
            c->dirty = true;
            anyDirty = true;
            continue;
        }
        if (c->object && (!posed || !(c->collider->Center() == c->seenCenter))) posePending.push_back(c);
    }
    Flush();

    for (ColliderProxy* c : posePending) {
        if (!c->object) continue;
        const SceneObject& o = c->collider->Owner();
        Vec3 position;
        Quat rotation;
        ColliderWorldPose(*c, position, rotation);
        c->seenPoseVersion = o.PoseVersion();
        c->seenCenter = c->collider->Center();
        if (position == c->lastPosition && rotation == c->lastRotation) continue;
        c->lastPosition = position;
        c->lastRotation = rotation;
        Unrest(*c->object);
        c->object->setWorldTransform(btTransform(ToBt(rotation), ToBt(position)));
        if (!c->object->isActive()) dynamics->updateSingleAabb(c->object.get());
    }

    // The bodies to look at, in id order: the dynamic ones, and those noted since the last step.
    if (dynamicListStale) {
        dynamicListStale = false;
        dynamicList.clear();
        for (BodyProxy* b : bodyList)
            if (b->rb && !b->kinematic) dynamicList.push_back(b);
    }
    bodyVisits.swap(bodyNotes);
    bodyNotes.clear();
    for (BodyProxy* b : bodyVisits) b->noteSlot = -1;
    bodyVisits.insert(bodyVisits.end(), dynamicList.begin(), dynamicList.end());
    std::sort(bodyVisits.begin(), bodyVisits.end(),
              [](const BodyProxy* x, const BodyProxy* y) { return x->id < y->id; });
    bodyVisits.erase(std::unique(bodyVisits.begin(), bodyVisits.end()), bodyVisits.end());
    const btVector3 gravity = ToBt(owner.settings_.gravity);
    for (BodyProxy* b : bodyVisits) {
        if (!b->rb) continue;
        Rigidbody& r = *b->body;
        SceneObject& o = r.Owner();
        if (b->kinematic) {
            if (r.hasMoveTarget_) o.SetPosition(r.movePosition_);
            if (r.hasMoveRotation_) o.SetRotation(r.moveRotation_);
            r.hasMoveTarget_ = r.hasMoveRotation_ = false;
            // A kinematic body that did not move keeps the transform it has: nothing to push.
            if (b->seenPoseVersion != o.PoseVersion()) {
                Unrest(*b->rb);
                b->rb->setWorldTransform(BodyTransform(*b, o.Position(), o.Rotation()));
                b->seenPoseVersion = o.PoseVersion();
            }
            r.pendingForce_ = r.pendingTorque_ = Vec3{};
        } else {
            const Vec3 p = o.Position();
            const Quat q = o.Rotation();
            if (!(p == b->writtenPosition) || !(q == b->writtenRotation)) {
                // The object was moved by hand (a tween, a parent, a script): the body follows at once.
                btTransform t = BodyTransform(*b, p, q);
                b->rb->setWorldTransform(t);
                b->rb->setInterpolationWorldTransform(t);
                b->writtenPosition = p;
                b->writtenRotation = q;
                WakeIfAsleep(*b);
            }
            if (!(r.pendingForce_ == Vec3{}) || !(r.pendingTorque_ == Vec3{})) {
                b->rb->applyCentralForce(ToBt(r.pendingForce_));
                b->rb->applyTorque(ToBt(r.pendingTorque_));
                WakeIfAsleep(*b);
            }
            r.pendingForce_ = r.pendingTorque_ = Vec3{};
            b->rb->setGravity(r.useGravity_ ? gravity : btVector3(0, 0, 0));
            // Bullet damps by (1 - d)^dt; this gives the engine's v / (1 + drag * dt) per step.
            auto damping = [dt](float drag) {
                if (drag <= 0 || dt <= 0) return 0.0f;
                return 1.0f - std::pow(1.0f / (1.0f + drag * dt), 1.0f / dt);
            };
            if (!(b->dampedDrag == r.drag_ && b->dampedAngularDrag == r.angularDrag_ && b->dampedStep == dt)) {
                b->linearDamping = damping(r.drag_);
                b->angularDamping = damping(r.angularDrag_);
                b->dampedDrag = r.drag_;
                b->dampedAngularDrag = r.angularDrag_;
                b->dampedStep = dt;
            }
            b->rb->setDamping(b->linearDamping, b->angularDamping);
        }
        b->velocityBeforeStep = FromBt(b->rb->getLinearVelocity());
        // Parts that moved inside the body (animated children) carry their new pose into the compound.
        bool moved = false;
        const Quat inverse = o.Rotation().Inverse();
        const Vec3 origin = o.Position();
        for (ColliderProxy* c : b->children) {
            const SceneObject& co = c->collider->Owner();
            // The part's pose in the body's frame depends on the two poses only.
            if (c->seenPoseVersion == co.PoseVersion() && c->seenBodyPoseVersion == o.PoseVersion()) continue;
            c->seenPoseVersion = co.PoseVersion();
            c->seenBodyPoseVersion = o.PoseVersion();
            const Quat relRotation = (inverse * co.Rotation()).Normalized();
            const Vec3 relPosition = inverse * (co.TransformPoint(c->collider->Center()) - origin);
            if (relPosition == c->lastPosition && relRotation == c->lastRotation) continue;
            c->lastPosition = relPosition;
            c->lastRotation = relRotation;
            btTransform local(ToBt(relRotation), ToBt(relPosition - b->comOffset));
            b->compound->updateChildTransform(c->childIndex, local, false);
            moved = true;
        }
        if (moved) {
            Unrest(*b->rb);
            b->compound->recalculateLocalAabb();
            dynamics->updateSingleAabb(b->rb.get());
            WakeIfAsleep(*b);
        }
    }
    // Looked at again next step: a collider whose pose version this step did not take in, and a kinematic body
    // whose velocity may still change.
    for (ColliderProxy* c : colliderVisits)
        if (c->seenPoseVersion != c->collider->Owner().PoseVersion()) Note(*c);
    for (BodyProxy* b : bodyVisits)
        if (b->rb && b->kinematic && !b->motionResting) Note(*b);
}

void PhysicsWorld::Impl::WriteBackAfterStep() {
    // The step built nothing: the dynamic bodies are those listed before it.
    for (BodyProxy* b : dynamicListStale ? bodyList : dynamicList) {
        if (!b->rb || b->kinematic) continue;
        const btTransform& t = b->rb->getWorldTransform();
        const Quat q = FromBt(t.getRotation()).Normalized();
        const Vec3 p = FromBt(t.getOrigin()) - q * b->comOffset;
        SceneObject& o = b->body->Owner();
        o.SetPosition(p);
        o.SetRotation(q);
        b->writtenPosition = o.Position();
        b->writtenRotation = o.Rotation();
    }
}

void PhysicsWorld::Impl::CastWheels() {
    for (ColliderProxy* c : wheelList) {
        auto& wheel = static_cast<WheelCollider&>(*c->collider);
        const SceneObject& o = wheel.Owner();
        const Vec3 origin = o.TransformPoint(wheel.Center());
        const Vec3 down = -o.Up();
        const float length = wheel.SuspensionDistance() + wheel.Radius();
        RaycastHit hit;
        const bool grounded =
            CastRay(origin, down, length, owner.matrix_.MaskFor(o.Layer()), false, FindBody(wheel), c, hit);
        wheel.grounded_ = grounded;
        wheel.hitCollider_ = grounded ? hit.collider : Ref<Collider>();
        wheel.hit_ = grounded ? WheelHit{hit.point, hit.normal, hit.distance, nullptr} : WheelHit{};
    }
}

}  // namespace platform
