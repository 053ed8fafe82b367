// PhysicsWorld's queries: box and sphere overlaps and rays, against the poses of the last fixed step.
#include <algorithm>
#include <cmath>

#include "platform/core/Scene.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/WheelCollider.h"
#include "platform/physics/detail/BulletWorld.h"

namespace platform {

using detail::Abs;
using detail::BodyProxy;
using detail::ColliderProxy;
using detail::ContactPair;
using detail::FromBt;
using detail::ToBt;

// Answers overlap and ray questions in two stages: Bullet's broadphase offers candidate objects,
// then layer, trigger and shape tests decide collider by collider. The public methods build a
// volume or ray, settle the trigger choice through HitsTriggers, where an explicit Ignore or
// Collide beats the world setting, and hand over to Overlap or CastRay. Both call Flush before
// touching Bullet. An object in Bullet stands either for one collider or for a body whose compound
// holds several, so each path has to handle both. Overlap works in buffers kept on Impl, so one
// overlap query must finish before the next begins.
bool PhysicsWorld::Impl::HitsTriggers(QueryTriggerInteraction q) const {
    if (q == QueryTriggerInteraction::Ignore) return false;
    if (q == QueryTriggerInteraction::Collide) return true;
    return owner.settings_.queriesHitTriggers;
}

namespace {

/// Collects the objects whose broadphase bounds touch a box.
struct BoundsCollector final : btBroadphaseAabbCallback {
    // The caller's vector is emptied but keeps its capacity, so repeated queries reuse the same
    // storage.
    explicit BoundsCollector(std::vector<const btCollisionObject*>& into) : objects(into) { objects.clear(); }
    std::vector<const btCollisionObject*>& objects;
    bool process(const btBroadphaseProxy* proxy) override {
        objects.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

// Keeps the closest accepted hit of one ray. Filtering happens twice: needsCollision drops whole
// objects cheaply, and addSingleResult checks the individual collider, which for a compound is
// known only once a child has been struck.
struct RayCallback final : btCollisionWorld::RayResultCallback {
    const PhysicsWorld::Impl& impl;
    int layerMask;
    bool hitTriggers;
    const BodyProxy* ignoreBody;
    const ColliderProxy* ignoreCollider;
    // Stays null until a hit is accepted, and doubles as the "anything hit" flag; normal has no
    // meaning before then.
    ColliderProxy* hit = nullptr;
    btVector3 normal;

    RayCallback(const PhysicsWorld::Impl& i, int mask, bool triggers, const BodyProxy* body, const ColliderProxy* self)
        : impl(i), layerMask(mask), hitTriggers(triggers), ignoreBody(body), ignoreCollider(self) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o->getUserIndex() == detail::kColliderObject) {
            const auto* c = static_cast<const ColliderProxy*>(o->getUserPointer());
            // A collider with an object of its own can still belong to the ignored body, so its
            // body is compared too.
            if (c == ignoreCollider || (ignoreBody && c->body == ignoreBody)) return false;
            return (LayerMask::Of(c->layer) & layerMask) != 0 && (hitTriggers || !c->trigger);
        }
        if (o->getUserIndex() == detail::kBodyObject) {
            const auto* b = static_cast<const BodyProxy*>(o->getUserPointer());
            // layerBits can only rule a body out as a whole; which child was struck, and whether
            // it is a trigger, is checked in addSingleResult.
            return b != ignoreBody && (b->layerBits & layerMask) != 0;
        }
        return false;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // For a compound, Bullet reports the child index in m_triangleIndex; -1 means no child was
        // named.
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderProxy* c = impl.ColliderOf(r.m_collisionObject, child);
        // Returning the unchanged fraction lets the ray pass through a rejected collider and still
        // find what lies behind it.
        if (!c || c == ignoreCollider || (LayerMask::Of(c->layer) & layerMask) == 0 || (!hitTriggers && c->trigger))
            return m_closestHitFraction;
        if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        hit = c;
        // A local normal is a direction, so only the object's rotation is applied, not its
        // translation.
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

}  // namespace

// Fills out with the colliders touching the query volume, each once and in id order. Earlier
// contents of out are discarded, not appended to.
void PhysicsWorld::Impl::Overlap(const detail::Volume& query, int layerMask, bool hitTriggers,
                                 std::vector<Collider*>& out) {
    // Room for a crowded query up front, so that a per-frame query does not grow its buffers mid-race.
    constexpr size_t kRoom = 64;
    out.clear();
    if (out.capacity() < kRoom) out.reserve(kRoom);
    if (queryObjects.capacity() < kRoom) queryObjects.reserve(kRoom);
    if (queryFound.capacity() < kRoom) queryFound.reserve(kRoom);
    Flush();
    // Half size of the axis-aligned box around the query. Each rotated axis adds its absolute
    // components times its half extent: extents (1, 2, 3) turned 90 degrees about Z give a reach
    // of (2, 1, 3). Without Abs, axes pointing the negative way would shrink the box and lose
    // candidates.
    Vec3 reach;
    if (query.kind == detail::Volume::Kind::Box) {
        for (int i = 0; i < 3; ++i) {
            const Vec3 axis = query.rotation * (i == 0 ? Vec3::Right() : (i == 1 ? Vec3::Up() : Vec3::Forward()));
            const float h = i == 0 ? query.halfExtents.x : (i == 1 ? query.halfExtents.y : query.halfExtents.z);
            reach += Abs(axis) * h;
        }
    } else {
        reach = Vec3::One() * query.radius;
    }
    BoundsCollector bounds(queryObjects);
    broadphase->aabbTest(ToBt(query.center - reach), ToBt(query.center + reach), bounds);
    std::vector<ColliderProxy*>& found = queryFound;
    found.clear();
    auto consider = [&](ColliderProxy* c, const btTransform& t) {
        if (!c || !c->shape || (LayerMask::Of(c->layer) & layerMask) == 0 || (!hitTriggers && c->trigger)) return;
        // The stored volume supplies kind and size; its pose is replaced by the one Bullet holds,
        // in world space.
        detail::Volume v = c->volume;
        v.center = FromBt(t.getOrigin());
        v.rotation = FromBt(t.getRotation());
        if (detail::Overlaps(query, v)) found.push_back(c);
    };
    for (const btCollisionObject* o : bounds.objects) {
        if (o->getUserIndex() == detail::kColliderObject) {
            consider(static_cast<ColliderProxy*>(o->getUserPointer()), o->getWorldTransform());
        } else if (o->getUserIndex() == detail::kBodyObject) {
            auto* b = static_cast<BodyProxy*>(o->getUserPointer());
            if ((b->layerBits & layerMask) == 0) continue;
            // children and the compound's child shapes share one index, so the two must stay in
            // step. Body transform times child transform gives the part's world pose.
            for (int i = 0; i < b->compound->getNumChildShapes(); ++i)
                consider(b->children[static_cast<size_t>(i)],
                         o->getWorldTransform() * b->compound->getChildTransform(i));
        }
    }
    // Sorting by id makes the result independent of broadphase order and puts repeats side by
    // side, which std::unique needs.
    std::sort(found.begin(), found.end(), [](auto* x, auto* y) { return x->id < y->id; });
    found.erase(std::unique(found.begin(), found.end()), found.end());
    for (ColliderProxy* c : found) out.push_back(c->collider);
}

// Finds the closest hit along the ray, leaving out ignoreBody with all its colliders and
// ignoreCollider; either may be null. hit is written only when the result is true.
bool PhysicsWorld::Impl::CastRay(Vec3 origin, Vec3 direction, float maxDistance, int layerMask, bool hitTriggers,
                                 const BodyProxy* ignoreBody, const ColliderProxy* ignoreCollider, RaycastHit& hit) {
    Flush();
    const Vec3 dir = direction.Normalized();
    // Written as a negated comparison so that a NaN distance is refused along with zero and
    // negative ones.
    if (dir == Vec3{} || !(maxDistance > 0)) return false;
    // Bullet needs a finite segment; "unbounded" rays reach 100 km.
    const float length = std::isfinite(maxDistance) ? maxDistance : 1e5f;
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + dir * length);
    RayCallback cb(*this, layerMask, hitTriggers, ignoreBody, ignoreCollider);
    dynamics->rayTest(from, to, cb);
    if (!cb.hit) return false;
    hit.collider = cb.hit->collider;
    // The fraction runs from 0 to 1 along the segment: 0.25 of a 20-unit ray is a distance of 5.
    // Since dir has unit length, the point follows from it directly.
    hit.distance = cb.m_closestHitFraction * length;
    hit.point = origin + dir * hit.distance;
    hit.normal = FromBt(cb.normal).Normalized();
    return true;
}

std::vector<Collider*> PhysicsWorld::OverlapBox(Vec3 center, Vec3 halfExtents, Quat rotation, int layerMask,
                                                QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    OverlapBox(center, halfExtents, rotation, layerMask, triggers, out);
    return out;
}

// Takes the caller's vector so its storage can be reused between calls. Negative half extents
// count as their absolute values, and the rotation is normalized because the reach computation
// relies on unit axes.
void PhysicsWorld::OverlapBox(Vec3 center, Vec3 halfExtents, Quat rotation, int layerMask,
                              QueryTriggerInteraction triggers, std::vector<Collider*>& out) {
    detail::Volume box;
    box.kind = detail::Volume::Kind::Box;
    box.center = center;
    box.rotation = rotation.Normalized();
    box.halfExtents = Abs(halfExtents);
    impl_->Overlap(box, layerMask, impl_->HitsTriggers(triggers), out);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vec3 center, float radius, int layerMask,
                                                   QueryTriggerInteraction triggers) {
    detail::Volume sphere;
    sphere.kind = detail::Volume::Kind::Sphere;
    sphere.center = center;
    sphere.radius = std::fabs(radius);
    std::vector<Collider*> out;
    impl_->Overlap(sphere, layerMask, impl_->HitsTriggers(triggers), out);
    return out;
}

// Ignores no body or collider, so a ray cast from within an object may report that object's own
// colliders. A miss, a zero direction and a non-positive distance all give nullopt.
std::optional<RaycastHit> PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask,
                                                QueryTriggerInteraction triggers) {
    RaycastHit hit;
    if (!impl_->CastRay(origin, direction, maxDistance, layerMask, impl_->HitsTriggers(triggers), nullptr, nullptr,
                        hit))
        return std::nullopt;
    return hit;
}

}  // namespace platform
