// PhysicsWorld::Impl: building Bullet shapes, bodies and collision objects from the components' records.
#include <algorithm>
#include <cmath>

#include "platform/core/Scene.h"
#include "platform/log/Logger.h"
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

namespace {

// Turns the records of colliders and rigid bodies into Bullet shapes, compounds, bodies and
// collision objects, and renews them when those records change. Flush drives the work in a fixed
// order: dirty colliders mark the bodies they leave or join, marked bodies are torn down, the
// colliders get new shapes, and the bodies are then built from their registered parts. A solid
// collider with a body becomes a child of that body's compound; triggers, controllers and bodiless
// colliders get a collision object of their own. Retired objects wait in spare slots, so that the
// next build can construct in the same storage.
constexpr float kMinExtent = 1e-3f;

/// Makes a `T` from `args` in `slot`, in the storage already there when `reuse` says it holds a `T`: the object
/// comes out as a new one would, without a trip to the heap.
template <class T, class Base, class... Args>
T& MakeInPlace(std::unique_ptr<Base>& slot, bool reuse, const Args&... args) {
    // `reuse` is the caller's promise that a filled slot holds exactly a `T`; nothing here checks
    // it. An empty slot goes to the heap even when `reuse` is true, so callers may pass true for a
    // first build. The old object is destroyed before `args` are read, so they must not refer into
    // it.
    if (slot && reuse) {
        T* p = static_cast<T*>(slot.get());
        p->~T();
        ::new (static_cast<void*>(p)) T(args...);
        return *p;
    }
    auto made = std::make_unique<T>(args...);
    T& out = *made;
    slot = std::move(made);
    return out;
}

/// Builds `c`'s Bullet shape for `s` under the object's `scale`, with its size in cubic metres and its query
/// volume; a shape of the same kind and axis as the one built before is made in that one's storage.
void MakeShape(const ColliderShape& s, Vec3 scale, ColliderProxy& c) {
    // A mirrored object has a negative scale, which would otherwise turn sizes negative and let
    // the minimum extent win.
    scale = Abs(scale);
    // Must be read before `shapeKind` is overwritten below, as it compares the new kind with that
    // of the shape still in the slot.
    const bool sameKind = c.shape && c.shapeKind == s.kind;
    detail::Volume& v = c.volume;
    c.shapeKind = s.kind;
    switch (s.kind) {
        case ColliderShape::Kind::Box: {
            Vec3 h = Scale(s.halfExtents, scale);
            // Clamped after scaling, so a flat box keeps some thickness and volume: half extents
            // (0.5, 0, 0.5) at scale 2 become (1, 0.001, 1), with a volume of 0.008.
            h = {std::max(h.x, kMinExtent), std::max(h.y, kMinExtent), std::max(h.z, kMinExtent)};
            c.volumeSize = 8.0f * h.x * h.y * h.z;
            v.kind = detail::Volume::Kind::Box;
            v.halfExtents = h;
            auto& box = MakeInPlace<btBoxShape>(c.shape, sameKind, ToBt(h));
            // A margin larger than the box would be pushed inward past its centre.
            box.setMargin(std::min(0.04f, std::min({h.x, h.y, h.z}) * 0.5f));
            return;
        }
        case ColliderShape::Kind::Sphere: {
            // A sphere cannot be stretched, so the largest axis decides: radius 0.5 at scale (1,
            // 2, 3) gives 1.5.
            float r = std::max(s.radius * std::max({scale.x, scale.y, scale.z}), kMinExtent);
            c.volumeSize = 4.0f / 3.0f * kPi * r * r * r;
            v.kind = detail::Volume::Kind::Sphere;
            v.radius = r;
            MakeInPlace<btSphereShape>(c.shape, sameKind, r);
            return;
        }
        case ColliderShape::Kind::Capsule: {
            const float axisScale = s.axis == 0 ? scale.x : (s.axis == 1 ? scale.y : scale.z);
            const float radialScale = s.axis == 0
                                          ? std::max(scale.y, scale.z)
                                          : (s.axis == 1 ? std::max(scale.x, scale.z) : std::max(scale.x, scale.y));
            float r = std::max(s.radius * radialScale, kMinExtent);
            // `height` spans the whole capsule, caps included, while Bullet wants the distance
            // between the cap centres. Height 2 with radius 0.5 leaves 1; height 1 with radius 1
            // would leave -1, so it becomes 0 and the capsule is a sphere.
            float cylinder = std::max(s.height * axisScale - 2.0f * r, 0.0f);
            c.volumeSize = kPi * r * r * cylinder + 4.0f / 3.0f * kPi * r * r * r;
            v.kind = detail::Volume::Kind::Capsule;
            v.radius = r;
            v.halfSegment = cylinder * 0.5f;
            v.axis = s.axis;
            // Each axis has its own Bullet class, so the same kind is not enough for building in
            // place: the slot must also hold a capsule of this axis.
            const bool sameAxis = sameKind && c.shapeAxis == s.axis;
            c.shapeAxis = s.axis;
            if (s.axis == 0) MakeInPlace<btCapsuleShapeX>(c.shape, sameAxis, r, cylinder);
            else if (s.axis == 2) MakeInPlace<btCapsuleShapeZ>(c.shape, sameAxis, r, cylinder);
            else MakeInPlace<btCapsuleShape>(c.shape, sameAxis, r, cylinder);
            return;
        }
        case ColliderShape::Kind::None: break;
    }
    // A collider of no kind ends without a shape, which RebuildCollider takes as the sign to stop,
    // and weighs nothing.
    c.volumeSize = 0;
    c.shape.reset();
}

}  // namespace

void PhysicsWorld::Impl::ColliderWorldPose(const ColliderProxy& c, Vec3& position, Quat& rotation) const {
    const SceneObject& o = c.collider->Owner();
    const Vec3 center = c.collider->Center();
    if (c.isController) {
        // The controller's capsule stays upright whatever its object's rotation.
        position = o.Position() + Scale(o.LossyScale(), center);
        rotation = Quat::Identity();
        return;
    }
    rotation = o.Rotation();
    position = center == Vec3{} ? o.Position() : o.TransformPoint(center);
}

// Copies the proxies held by the keyed maps into flat lists of raw pointers, which the loops of a
// flush walk. Whoever adds or removes a map entry must set `listsDirty`, or these lists would miss
// the newcomer or keep a dangling pointer.
void PhysicsWorld::Impl::RefreshLists() {
    if (!listsDirty) return;
    listsDirty = false;
    colliderList.clear();
    for (auto& [id, c] : colliders) colliderList.push_back(c.get());
    posePending.reserve(colliderList.size());  // a step that moves every collider allocates nothing
    wheelList.clear();
    for (ColliderProxy* c : colliderList)
        if (c->isWheel) wheelList.push_back(c);
    bodyList.clear();
    for (auto& [id, b] : bodies) bodyList.push_back(b.get());
    dynamicListStale = true;
}

// Bullet puts a body's origin at its centre of mass, so the offset is turned into world space and
// added. With an object at (5, 0, 0), an offset of (0, 1, 0) and half a turn about Z, the body
// sits at (5, -1, 0).
btTransform PhysicsWorld::Impl::BodyTransform(const BodyProxy& b, Vec3 position, Quat rotation) const {
    return btTransform(ToBt(rotation), ToBt(position + rotation * b.comOffset));
}

// Kinematic bodies need no waking, since BuildBody disables their deactivation.
void PhysicsWorld::Impl::WakeIfAsleep(BodyProxy& b) {
    if (b.rb && !b.kinematic) b.rb->activate(true);
}

void PhysicsWorld::Impl::RemoveOwnObject(ColliderProxy& c) {
    if (c.object) {
        if (c.object->getBroadphaseHandle()) dynamics->removeCollisionObject(c.object.get());
        c.spareObject = std::move(c.object);
    }
}

// Takes the body out of the world and parks its Bullet objects for BuildBody. `parts` is left
// alone, as the next build starts from it; only `children`, which mirrors the compound, is
// emptied.
void PhysicsWorld::Impl::TearDownBody(BodyProxy& b) {
    dynamicListStale = true;
    Rigidbody& r = *b.body;
    if (b.rb) {
        // The simulated velocity is carried over to the next build only if the body was dynamic
        // and is to stay so. `b.kinematic` tells how it was built, `isKinematic_` what is wanted
        // now.
        if (!b.kinematic && !r.isKinematic_) {
            r.velocity_ = FromBt(b.rb->getLinearVelocity());
            r.angularVelocity_ = FromBt(b.rb->getAngularVelocity());
        }
        if (b.rb->isInWorld()) dynamics->removeRigidBody(b.rb.get());
        b.spareRb = std::move(b.rb);
    }
    if (b.compound) {
        // Emptied while its parts' shapes still exist; the next build fills it again as a new one would be.
        for (int i = b.compound->getNumChildShapes() - 1; i >= 0; --i) b.compound->removeChildShapeByIndex(i);
        // Removing by index leaves the old bounds in place; empty, they go back to a new compound's.
        b.compound->recalculateLocalAabb();
        b.spareCompound = std::move(b.compound);
    }
    for (ColliderProxy* c : b.children) c->childIndex = -1;
    b.children.clear();
}

// Works in two passes over the parts: the first places them in the body's frame and finds the
// volume-weighted centre, the second adds them to the compound relative to the centre of mass and
// sums their inertia. The order matters, because no child can be placed before that centre is
// known.
void PhysicsWorld::Impl::BuildBody(BodyProxy& b) {
    // A new body and compound: the next step pushes every pose again, and takes its bounds and motion anew.
    b.seenPoseVersion = UINT64_MAX;
    b.boundsRevision = -1;
    b.boundsHandle = nullptr;
    b.motionRevision = -1;
    b.motionSettled = false;
    b.boundsResting = false;
    b.motionResting = false;
    for (auto& [id, part] : b.parts) part->seenBodyPoseVersion = UINT64_MAX;
    dynamicListStale = true;
    Note(b);
    Watch(b);
    Rigidbody& r = *b.body;
    const SceneObject& o = r.Owner();
    const Vec3 position = o.Position();
    const Quat rotation = o.Rotation();
    const Vec3 scale = o.LossyScale();
    const Quat inverse = rotation.Inverse();

    std::vector<BuildPart>& parts = buildParts;
    parts.clear();
    float totalVolume = 0;
    Vec3 weighted;
    b.layerBits = 0;
    for (auto& [id, c] : b.parts) {
        const SceneObject& co = c->collider->Owner();
        // Relative to the object's position and rotation but not its scale: the result is in
        // world-sized units, as the shapes are.
        Vec3 rel = inverse * (co.TransformPoint(c->collider->Center()) - position);
        Quat relRot = (inverse * co.Rotation()).Normalized();
        parts.push_back({c, rel, relRot});
        totalVolume += c->volumeSize;
        weighted += rel * c->volumeSize;
        b.layerBits |= LayerMask::Of(c->layer);
    }
    // Clearing the lowest set bit leaves something only if two or more layers are present: 1001 &
    // 1000 is 1000, while 1000 & 0111 is 0.
    b.mixedLayers = (b.layerBits & (b.layerBits - 1)) != 0;
    anyMixedLayers = anyMixedLayers || b.mixedLayers;

    // Parts of volume 1 at x = 0 and volume 3 at x = 4 give 12 / 4 = 3.
    Vec3 autoCom = totalVolume > 0 ? weighted / totalVolume : Vec3{};
    if (r.automaticCenterOfMass_) {
        b.comOffset = autoCom;
        // The component keeps its centre in unscaled local units, so 1 along an axis of scale 2 is
        // stored as 0.5. A zero scale yields 0 instead of a division by zero.
        r.centerOfMass_ = {scale.x != 0 ? autoCom.x / scale.x : 0, scale.y != 0 ? autoCom.y / scale.y : 0,
                           scale.z != 0 ? autoCom.z / scale.z : 0};
    } else {
        b.comOffset = Scale(r.centerOfMass_, scale);
    }

    if (b.spareCompound) b.compound = std::move(b.spareCompound);
    else b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(parts.size()));
    btVector3 inertia(0, 0, 0);
    const float mass = std::max(r.mass_, 1e-4f);
    for (const BuildPart& p : parts) {
        btTransform local(ToBt(p.rot), ToBt(p.pos - b.comOffset));
        // Read before the child is added, so it is the index the child is about to get. `children`
        // grows in the same order, which lets ColliderOf map a contact's child index back to its
        // collider.
        p.c->childIndex = b.compound->getNumChildShapes();
        p.c->lastPosition = p.pos;
        p.c->lastRotation = p.rot;
        b.compound->addChildShape(local, p.c->shape.get());
        b.children.push_back(p.c);
        // Inertia of each part about its own centre, moved to the centre of mass (principal axes ignored).
        const float share =
            totalVolume > 0 ? mass * p.c->volumeSize / totalVolume : mass / static_cast<float>(parts.size());
        btVector3 own(0, 0, 0);
        p.c->shape->calculateLocalInertia(share, own);
        // Parallel axis theorem: a share of 2 at distance (0, 3, 0) adds 18 about x and z and
        // nothing about y.
        const Vec3 d = p.pos - b.comOffset;
        inertia += own + btVector3(share * (d.y * d.y + d.z * d.z), share * (d.x * d.x + d.z * d.z),
                                   share * (d.x * d.x + d.y * d.y));
    }
    if (parts.empty()) inertia = btVector3(0.1f, 0.1f, 0.1f) * mass;
    // Bullet takes a zero inertia to mean that the body cannot turn about that axis, so each axis
    // is kept above zero in proportion to the mass.
    const float floor = 1e-4f * mass;
    inertia = btVector3(std::max(inertia.x(), floor), std::max(inertia.y(), floor), std::max(inertia.z(), floor));

    b.kinematic = r.isKinematic_;
    btRigidBody::btRigidBodyConstructionInfo info(b.kinematic ? 0.0f : mass, nullptr, b.compound.get(),
                                                  b.kinematic ? btVector3(0, 0, 0) : inertia);
    info.m_startWorldTransform = BodyTransform(b, position, rotation);
    info.m_friction = 0.6f;
    info.m_restitution = 0.0f;
    b.rb = std::move(b.spareRb);
    MakeInPlace<btRigidBody>(b.rb, true, info);
    b.rb->setUserPointer(&b);
    b.rb->setUserIndex(detail::kBodyObject);
    // Without this flag addRigidBody would replace the body's gravity with the world's, undoing
    // the setting made below for bodies that do not use gravity.
    b.rb->setFlags(b.rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b.rb->setSleepingThresholds(0.1f, 0.1f);
    if (b.kinematic) {
        b.rb->setCollisionFlags(b.rb->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        b.rb->setActivationState(DISABLE_DEACTIVATION);
    } else {
        b.rb->setLinearVelocity(ToBt(r.velocity_));
        b.rb->setAngularVelocity(ToBt(r.angularVelocity_));
    }
    const int c = r.constraints_;
    b.rb->setLinearFactor(btVector3((c & kFreezePositionX) ? 0.0f : 1.0f, (c & kFreezePositionY) ? 0.0f : 1.0f,
                                    (c & kFreezePositionZ) ? 0.0f : 1.0f));
    b.rb->setAngularFactor(btVector3((c & kFreezeRotationX) ? 0.0f : 1.0f, (c & kFreezeRotationY) ? 0.0f : 1.0f,
                                     (c & kFreezeRotationZ) ? 0.0f : 1.0f));
    b.rb->setGravity(r.useGravity_ && !b.kinematic ? ToBt(owner.settings_.gravity) : btVector3(0, 0, 0));
    dynamics->addRigidBody(b.rb.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    // The pose of the scene object, not that of the Bullet body, which is shifted by `comOffset`.
    b.writtenPosition = position;
    b.writtenRotation = rotation;
    b.dirty = false;
}

// Finds or inserts by binary search in a vector sorted by id; a missing id gets a null entry for
// the caller to fill. The reference holds only until the next insertion or erasure, which may move
// the entries.
ColliderProxy*& detail::PartsById::operator[](uint64_t id) {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
                               [](const Entry& e, uint64_t key) { return e.first < key; });
    if (it == entries_.end() || it->first != id) it = entries_.insert(it, Entry{id, nullptr});
    return it->second;
}

size_t detail::PartsById::erase(uint64_t id) {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
                               [](const Entry& e, uint64_t key) { return e.first < key; });
    if (it == entries_.end() || it->first != id) return 0;
    entries_.erase(it);
    return 1;
}

// Keeps `c.body` and the body's `members` in agreement; a null `body` just detaches. `members` is
// sorted by id and searched that way, so a collider's id must not change while it is attached.
void detail::AttachToBody(ColliderProxy& c, BodyProxy* body) {
    if (c.body == body) return;
    auto byId = [](const ColliderProxy* x, uint64_t id) { return x->id < id; };
    if (c.body) {
        auto& list = c.body->members;
        auto it = std::lower_bound(list.begin(), list.end(), c.id, byId);
        if (it != list.end() && *it == &c) list.erase(it);
    }
    c.body = body;
    if (body) {
        auto& list = body->members;
        list.insert(std::lower_bound(list.begin(), list.end(), c.id, byId), &c);
    }
}

void PhysicsWorld::Impl::RebuildCollider(ColliderProxy& c) {
    // The object leaves the world before MakeShape runs, since that may destroy the shape the
    // object points to.
    RemoveOwnObject(c);
    // Uses the old body, so it has to come before AttachToBody replaces `c.body`.
    if (c.asChild && c.body) c.body->parts.erase(c.id);
    c.seenPoseVersion = UINT64_MAX;
    c.boundsRevision = -1;
    c.boundsHandle = nullptr;
    c.boundsResting = false;
    c.asChild = false;
    c.childIndex = -1;
    c.dirty = false;

    Collider& collider = *c.collider;
    const SceneObject& o = collider.Owner();
    Note(c);
    Watch(c);
    detail::AttachToBody(c, FindBody(collider));
    c.ancestors.clear();
    for (const SceneObject* p = o.Parent(); p; p = p->Parent()) c.ancestors.push_back(p);
    c.trigger = collider.IsTrigger();
    c.layer = o.Layer();
    c.scale = o.LossyScale();
    MakeShape(collider.Shape(), c.scale, c);
    if (!c.shape) return;

    // Triggers stay out of the compound because Bullet's no-response flag applies to a whole
    // collision object, and would silence the solid parts too.
    if (!c.trigger && c.body && !c.isController) {
        c.asChild = true;
        c.body->parts[c.id] = &c;
        c.body->dirty = true;
        return;
    }
    c.object = std::move(c.spareObject);
    MakeInPlace<btCollisionObject>(c.object, true);
    c.object->setCollisionShape(c.shape.get());
    c.object->setUserPointer(&c);
    c.object->setUserIndex(detail::kColliderObject);
    c.object->setFriction(0.6f);
    int flags = c.object->getCollisionFlags();
    if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    ColliderWorldPose(c, c.lastPosition, c.lastRotation);
    c.object->setWorldTransform(btTransform(ToBt(c.lastRotation), ToBt(c.lastPosition)));
    // Whatever can move with a body or controller is kinematic and stays active; the rest is
    // static and asleep. Bullet skips a pair when neither object is active, so two resting static
    // colliders cost no narrowphase.
    if (c.body || c.isController) {
        c.object->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        c.object->setActivationState(DISABLE_DEACTIVATION);
    } else {
        c.object->setCollisionFlags(flags | btCollisionObject::CF_STATIC_OBJECT);
        c.object->setActivationState(ISLAND_SLEEPING);
    }
    dynamics->addCollisionObject(c.object.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    dynamics->updateSingleAabb(c.object.get());
}

void PhysicsWorld::Impl::ReAddAll() {
    // Pairs refused earlier are only offered again when an object enters the broadphase anew.
    for (ColliderProxy* c : colliderList) {
        if (!c->object || !c->object->getBroadphaseHandle()) continue;
        dynamics->removeCollisionObject(c->object.get());
        dynamics->addCollisionObject(c->object.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
        dynamics->updateSingleAabb(c->object.get());
    }
    for (BodyProxy* b : bodyList) {
        if (!b->rb || !b->rb->isInWorld()) continue;
        dynamics->removeRigidBody(b->rb.get());
        dynamics->addRigidBody(b->rb.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
        // A body asleep on something it may no longer touch has to wake to start falling.
        WakeIfAsleep(*b);
    }
}

void PhysicsWorld::Impl::Flush() {
    if (adoptPending) Adopt();
    RefreshLists();
    if (matrixRevision != owner.matrix_.Revision()) {
        // Stored before the nested call, so that call finds the revisions equal and goes on to the
        // ordinary flush instead of recursing again.
        matrixRevision = owner.matrix_.Revision();
        // Flush the structure first so that everything re-added is current.
        Flush();
        ReAddAll();
        return;
    }
    if (!anyDirty) return;
    anyDirty = false;
    // A collider that joins or leaves a compound makes both bodies rebuild.
    for (ColliderProxy* c : colliderList) {
        if (!c->dirty) continue;
        // Covers the body being left, while FindBody below gives the one being joined: a collider
        // moved from body A to body B marks both.
        if (c->asChild && c->body) c->body->dirty = true;
        BodyProxy* next = FindBody(*c->collider);
        if (next && !c->collider->IsTrigger() && !c->isController) next->dirty = true;
    }
    // Comes before the colliders are rebuilt, because a compound still refers to shapes that
    // RebuildCollider may replace or free.
    for (BodyProxy* b : bodyList)
        if (b->dirty) TearDownBody(*b);
    for (ColliderProxy* c : colliderList)
        if (c->dirty) RebuildCollider(*c);
    // Recomputed over all the bodies, including those not rebuilt, so it falls back to false once
    // the last mixed body is gone and FilterMixedLayerContacts can return early.
    anyMixedLayers = false;
    for (BodyProxy* b : bodyList) {
        if (b->dirty) BuildBody(*b);
        anyMixedLayers = anyMixedLayers || b->mixedLayers;
    }
}

}  // namespace platform
