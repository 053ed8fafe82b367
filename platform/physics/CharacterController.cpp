/*
 * Moves an upright capsule through the physics world by sweeping it, stopping short of what it
 * hits and sliding the rest of the motion along the surface. Move resolves its own collider
 * record, runs a horizontal and then a vertical slide, and writes the result to both the scene
 * object and the collision object. SweepCallback decides which hits count. The flags, grounded
 * state and velocity kept from one Move are what the accessors report until a later one replaces
 * them.
 */
#include "platform/physics/CharacterController.h"
#include "platform/reflect/TypeBuilder.h"

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/detail/BulletWorld.h"

namespace platform {

using detail::BodyProxy;
using detail::ColliderProxy;
using detail::FromBt;
using detail::ToBt;

RACER_DEFINE_TYPE(platform::CharacterController, "CharacterController") {
    type.Field("height", &CharacterController::height_);
    type.Field("radius", &CharacterController::radius_);
    type.Field("slopeLimit", &CharacterController::slopeLimit_);
    type.Field("stepOffset", &CharacterController::stepOffset_);
    type.Field("skinWidth", &CharacterController::skinWidth_);
    type.Field("minMoveDistance", &CharacterController::minMoveDistance_);
}

namespace {

/// Nearest solid surface met by the swept capsule, ignoring the controller itself, triggers, ignored layers and
/// surfaces the motion moves away from.
struct SweepCallback final : btCollisionWorld::ConvexResultCallback {
    const PhysicsWorld::Impl& impl;
    const ColliderProxy* self;
    int layerMask;
    // Unit direction of the sweep; `normal` holds a value only once `found` is true.
    btVector3 direction;
    btVector3 normal;
    bool found = false;

    SweepCallback(const PhysicsWorld::Impl& i, const ColliderProxy* s, int mask, btVector3 dir)
        : impl(i), self(s), layerMask(mask), direction(dir) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o->getUserIndex() == detail::kColliderObject) {
            const auto* c = static_cast<const ColliderProxy*>(o->getUserPointer());
            return c != self && !c->trigger && (LayerMask::Of(c->layer) & layerMask) != 0;
        }
        // A body passes if one of its layer bits matches; its single parts are judged in
        // addSingleResult, once the part that was hit is known.
        if (o->getUserIndex() == detail::kBodyObject)
            return (static_cast<const BodyProxy*>(o->getUserPointer())->layerBits & layerMask) != 0;
        return false;
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Returning the current closest fraction rejects a hit without shortening the sweep.
        // Without this test, a surface the capsule touches while sliding along it or leaving it
        // would block the motion.
        if (n.dot(direction) >= -1e-4f) return m_closestHitFraction;
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        const ColliderProxy* c = impl.ColliderOf(r.m_hitCollisionObject, child);
        if (c && (c->trigger || (LayerMask::Of(c->layer) & layerMask) == 0)) return m_closestHitFraction;
        if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        normal = n.normalized();
        found = true;
        return r.m_hitFraction;
    }
};

}  // namespace

void CharacterController::SetHeight(float height) {
    height_ = std::fabs(height);
    ShapeChanged();
}

void CharacterController::SetRadius(float radius) {
    radius_ = std::fabs(radius);
    ShapeChanged();
}

ColliderShape CharacterController::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center_;
    s.radius = radius_;
    s.height = std::max(height_, 2.0f * radius_);
    s.axis = 1;
    return s;
}

int CharacterController::Move(Vec3 displacement) {
    if (!HasOwner()) return kCollidedNone;
    // A skipped motion also leaves the grounded state and velocity of the previous Move in place.
    if (displacement.Magnitude() < minMoveDistance_) return flags_;
    SceneObject& o = Owner();
    const Vec3 start = o.Position();
    const float dt = o.GetWorld() ? o.GetWorld()->Time().deltaTime : 0.0f;
    PhysicsWorld* physics = RegisteredWorld();
    PhysicsWorld::Impl* impl = physics ? physics->impl_.get() : nullptr;
    ColliderProxy* self = nullptr;
    if (impl) {
        // Setters only mark the record dirty, so pending edits are flushed before the record and
        // its shape are looked up.
        impl->Flush();
        auto it = impl->colliders.find(InstanceId());
        if (it != impl->colliders.end() && it->second->object) self = it->second.get();
    }
    // With no collision object there is nothing to sweep: the full displacement is applied, and a
    // zero delta time gives zero velocity instead of a division by zero.
    if (!self) {
        o.SetPosition(start + displacement);
        flags_ = kCollidedNone;
        grounded_ = false;
        velocity_ = dt > 0 ? displacement / dt : Vec3{};
        return flags_;
    }

    const auto* shape = static_cast<const btConvexShape*>(self->shape.get());
    // From here `position` is the capsule's centre, not the object's origin; the offset is scaled
    // but not rotated, and is subtracted again before the object is moved.
    const Vec3 offset = Scale(o.LossyScale(), center_);
    const int mask = physics->LayerMatrix().MaskFor(o.Layer());
    // Comparing the normal's y with this cosine avoids an angle per hit: a 45 degree limit accepts
    // y from about 0.707 up.
    const float groundCos = std::cos(slopeLimit_ * kDegToRad);
    Vec3 position = start + offset;
    int flags = kCollidedNone;
    // Sideways first, then vertically, as separate slides: a shallow descent then still finds the ground.
    auto slide = [&](Vec3 remaining) {
        // The cap bounds the work in corners, where each slide can meet another surface; motion
        // left after five sweeps is dropped.
        for (int iteration = 0; iteration < 5; ++iteration) {
            const float distance = remaining.Magnitude();
            if (distance < 1e-5f) break;
            const Vec3 dir = remaining / distance;
            // Sweep a skin's width further, so that a surface within the skin counts as touched.
            const float reach = distance + skinWidth_;
            SweepCallback cb(*impl, self, mask, ToBt(dir));
            const btTransform from(btQuaternion::getIdentity(), ToBt(position));
            const btTransform to(btQuaternion::getIdentity(), ToBt(position + dir * reach));
            impl->dynamics->convexSweepTest(shape, from, to, cb, 0.0f);
            if (!cb.found) {
                position += remaining;
                break;
            }
            const float hitDistance = cb.m_closestHitFraction * reach;
            // With distance 1 and skin 0.08 the reach is 1.08; a hit at fraction 0.5 lies 0.54
            // away, so the capsule travels 0.46. A surface already within the skin gives 0, never
            // a step backwards.
            const float travel = std::clamp(hitDistance - skinWidth_, 0.0f, distance);
            position += dir * travel;
            const Vec3 n = FromBt(cb.normal);
            // Keep a skin's width between the capsule and the surface along its normal.
            const float gap = (hitDistance - travel) * -Dot(dir, n);
            // Stopping 0.08 short along the path is enough only head-on. Where dir and n have a
            // dot product of -0.5, the gap along the normal is 0.04, and the other 0.04 is added
            // here.
            if (gap < skinWidth_) position += n * (skinWidth_ - gap);
            if (n.y >= groundCos) flags |= kCollidedBelow;
            else if (n.y <= -0.5f) flags |= kCollidedAbove;
            else flags |= kCollidedSides;
            // What is left of the motion loses its part into the surface.
            remaining = remaining - dir * travel;
            // Only a negative dot product is removed, so motion away from the surface is kept. For
            // (1, 0, 0) against normal (-0.707, 0, 0.707) about (0.5, 0, 0.5) remains.
            remaining -= n * std::min(Dot(remaining, n), 0.0f);
        }
    };
    slide({displacement.x, 0, displacement.z});
    slide({0, displacement.y, 0});
    o.SetPosition(position - offset);
    const btTransform pose(btQuaternion::getIdentity(), ToBt(position));
    // Must come before the new pose: a resting object is left out of the bounds pass, so its
    // broadphase bounds would stay at the old place.
    impl->Unrest(*self->object);
    self->object->setWorldTransform(pose);
    self->lastPosition = position;
    self->lastRotation = Quat::Identity();
    flags_ = flags;
    grounded_ = (flags & kCollidedBelow) != 0;
    // Uses the distance really covered, so a blocked Move reports less than was asked for.
    velocity_ = dt > 0 ? (o.Position() - start) / dt : Vec3{};
    return flags_;
}

}  // namespace platform
