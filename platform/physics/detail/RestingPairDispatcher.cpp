#include "platform/physics/detail/RestingPairDispatcher.h"

#include "platform/physics/detail/BulletWorld.h"

namespace platform::detail {

namespace {

// A pair's record in btBroadphasePair::m_internalInfo1, which Bullet keeps for its user: the two objects' update
// revisions when the narrowphase last ran, and whether that run left the manifold as it found it.
constexpr uint64_t kRecorded = 1ull << 62;
constexpr uint64_t kUnchanged = 1ull << 63;
constexpr uint64_t kRevisionBits = 0x7fffffffull;

uint64_t RevisionsOf(const btCollisionObject& o0, const btCollisionObject& o1) {
    return kRecorded | ((static_cast<uint64_t>(o0.getUpdateRevisionInternal()) & kRevisionBits) << 31) |
           (static_cast<uint64_t>(o1.getUpdateRevisionInternal()) & kRevisionBits);
}

bool SameVector(const btVector3& a, const btVector3& b) { return a.x() == b.x() && a.y() == b.y() && a.z() == b.z(); }

/// Every field of a point that the narrowphase, the contact reports or a later narrowphase reads.
bool SamePoint(const btManifoldPoint& a, const btManifoldPoint& b) {
    return SameVector(a.m_localPointA, b.m_localPointA) && SameVector(a.m_localPointB, b.m_localPointB) &&
           SameVector(a.m_positionWorldOnA, b.m_positionWorldOnA) &&
           SameVector(a.m_positionWorldOnB, b.m_positionWorldOnB) &&
           SameVector(a.m_normalWorldOnB, b.m_normalWorldOnB) && a.m_distance1 == b.m_distance1 &&
           a.m_appliedImpulse == b.m_appliedImpulse && a.m_partId0 == b.m_partId0 && a.m_partId1 == b.m_partId1 &&
           a.m_index0 == b.m_index0 && a.m_index1 == b.m_index1 && a.m_contactPointFlags == b.m_contactPointFlags;
}

}  // namespace

RestingPairDispatcher::RestingPairDispatcher(btCollisionConfiguration* configuration)
    : IslandDispatcher(configuration) {
    setNearCallback(&RestingPairDispatcher::NearCallback);
    tags_.reserve(256);
}

btPersistentManifold* RestingPairDispatcher::getNewManifold(const btCollisionObject* b0, const btCollisionObject* b1) {
    btPersistentManifold* manifold = IslandDispatcher::getNewManifold(b0, b1);
    // Bullet appends the new manifold to the list.
    tags_.push_back({manifold, 0});
    return manifold;
}

void RestingPairDispatcher::releaseManifold(btPersistentManifold* manifold) {
    // Bullet moves the last manifold of the list into the place of the one it releases.
    const auto index = static_cast<size_t>(manifold->m_index1a);
    IslandDispatcher::releaseManifold(manifold);
    if (index + 1 < tags_.size()) tags_[index] = tags_.back();
    tags_.pop_back();
}

bool RestingPairDispatcher::MayRest(const btCollisionObject& o0, const btCollisionObject& o1) {
    // Our own objects only (never a rigid body, whose pose Bullet writes without a revision), boxes only (the
    // box-box test keeps no state of its own), and a trigger on one side (no impulses, no solver).
    if (o0.getUserIndex() != kColliderObject || o1.getUserIndex() != kColliderObject) return false;
    if (o0.getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE ||
        o1.getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE)
        return false;
    return !o0.hasContactResponse() || !o1.hasContactResponse();
}

void RestingPairDispatcher::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                         const btDispatcherInfo& info) {
    const auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    const auto record = reinterpret_cast<uint64_t>(pair.m_internalInfo1);
    // A record is only ever written for a pair that may rest, and the pair's kind is fixed while neither object
    // changes: a new shape counts as a move, and a new kind of collider is a new object and so a new pair.
    // When the two objects do not need a test, Bullet's own callback would leave the manifold as it is too.
    if (record == (RevisionsOf(*o0, *o1) | kUnchanged) && pair.m_algorithm &&
        info.m_dispatchFunc == btDispatcherInfo::DISPATCH_DISCRETE) {
        // Neither moved, and the last run at these poses gave back the manifold it was handed: it would again.
        ++static_cast<RestingPairDispatcher&>(dispatcher).skipped_;
        return;
    }
    // Apart, so that the look above, made for every pair of every step, stays a short one.
    Dispatch(pair, dispatcher, info);
}

void RestingPairDispatcher::Dispatch(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                     const btDispatcherInfo& info) {
    auto& self = static_cast<RestingPairDispatcher&>(dispatcher);
    const auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    auto record = reinterpret_cast<uint64_t>(pair.m_internalInfo1);
    const uint64_t revisions = RevisionsOf(*o0, *o1);
    const bool recorded = (record & ~kUnchanged) == revisions;
    if (!pair.m_algorithm || info.m_dispatchFunc != btDispatcherInfo::DISPATCH_DISCRETE || !MayRest(*o0, *o1) ||
        !dispatcher.needsCollision(o0, o1)) {
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
        return;
    }
    const bool samePoses = recorded;
    btPersistentManifold* manifold = nullptr;
    int before = 0;
    if (samePoses) {
        self.manifolds_.resize(0);
        pair.m_algorithm->getAllContactManifolds(self.manifolds_);
        if (self.manifolds_.size() == 1) {
            manifold = self.manifolds_[0];
            before = manifold->getNumContacts();
            for (int i = 0; i < before; ++i) self.before_[i] = manifold->getContactPoint(i);
        }
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    bool unchanged = manifold && manifold->getNumContacts() == before;
    for (int i = 0; unchanged && i < before; ++i) unchanged = SamePoint(self.before_[i], manifold->getContactPoint(i));
    record = revisions | (unchanged ? kUnchanged : 0);
    pair.m_internalInfo1 = reinterpret_cast<void*>(record);
}

}  // namespace platform::detail
