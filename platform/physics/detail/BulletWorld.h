#pragma once
// Internal to platform/physics: the Bullet objects behind PhysicsWorld and the records of its components.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/detail/OverlapTests.h"

namespace platform::detail {

inline btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline Vec3 Abs(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

/// Where a touching pair is in its life, as its callbacks report it.
enum class ContactPhase { Enter, Stay, Exit };

/// btCollisionObject::getUserIndex values of our objects.
enum ObjectKind : int { kUnknownObject = 0, kColliderObject = 1, kBodyObject = 2 };

struct BodyProxy;
struct ColliderProxy;

/// Sets `c`'s body, keeping both bodies' member lists in id order.
void AttachToBody(ColliderProxy& c, BodyProxy* body);

/// A compound's solid parts by collider id, ascending: a sorted vector, so that parts leaving and joining again
/// (a rebuild after a scale change) reuse its storage instead of allocating a node each time.
class PartsById {
public:
    using Entry = std::pair<uint64_t, ColliderProxy*>;
    /// The slot for `id`, added (null) when missing.
    ColliderProxy*& operator[](uint64_t id);
    /// Removes `id`'s entry; returns how many went (0 or 1).
    size_t erase(uint64_t id);
    [[nodiscard]] size_t size() const { return entries_.size(); }
    [[nodiscard]] bool empty() const { return entries_.empty(); }
    std::vector<Entry>::iterator begin() { return entries_.begin(); }
    std::vector<Entry>::iterator end() { return entries_.end(); }
    [[nodiscard]] std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
    [[nodiscard]] std::vector<Entry>::const_iterator end() const { return entries_.end(); }

private:
    std::vector<Entry> entries_;
};

/// What the physics world built for one registered collider.
struct ColliderProxy {
    Collider* collider = nullptr;
    uint64_t id = 0;
    bool dirty = true;
    bool isWheel = false;
    bool isController = false;
    int32_t noteSlot = -1;  ///< its place on the list of colliders the next step looks at, or -1
    // As built.
    BodyProxy* body = nullptr;  ///< the rigid body it moves with, if any
    bool trigger = false;
    int layer = 0;
    Vec3 scale = Vec3::One();
    float volumeSize = 0;  ///< cubic metres, for the centre of mass
    std::unique_ptr<btCollisionShape> shape;
    /// What `shape` was built as: a rebuild to the same kind and axis makes the new shape in the old one's storage.
    ColliderShape::Kind shapeKind = ColliderShape::Kind::None;
    int shapeAxis = 1;
    Volume volume;  ///< the scaled shape for queries; centre and rotation are filled in per query
    /// Own object for static solids, triggers and character controllers; null for a body's solid part.
    std::unique_ptr<btCollisionObject> object;
    std::unique_ptr<btCollisionObject> spareObject;  ///< the own object a rebuild took out, made anew in place
    bool asChild = false;                            ///< a solid part of `body`'s compound
    int childIndex = -1;
    // Own object: world pose; part: pose in the body's frame. Compared each step to spot moved objects.
    Vec3 lastPosition;
    Quat lastRotation;
    std::vector<const SceneObject*> ancestors;  ///< parent chain as built, to notice re-parenting
    /// The owner's pose version and the centre when the pose was last pushed; the same again: nothing moved.
    uint64_t seenPoseVersion = UINT64_MAX;
    uint64_t seenBodyPoseVersion = UINT64_MAX;  ///< part: its body's owner's pose version at that time
    Vec3 seenCenter;
    /// The object's update revision and broadphase handle when its bounds were last computed.
    int boundsRevision = -1;
    const btBroadphaseProxy* boundsHandle = nullptr;
    /// Its own object rests: the bounds pass leaves it out, and its proxy is out of the broadphase's stage lists.
    bool boundsResting = false;
    bool watched = false;  ///< on its object's watch
};

/// What the physics world built for one registered rigid body.
struct BodyProxy {
    Rigidbody* body = nullptr;
    uint64_t id = 0;
    bool dirty = true;
    PartsById parts;                       ///< solid colliders of the compound, by id
    std::vector<ColliderProxy*> children;  ///< compound child index -> collider
    std::vector<ColliderProxy*> members;   ///< every collider that moves with it (solid or not), by id
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> rb;
    /// The compound (emptied) and body a teardown took out of the world, kept for the next build to reuse.
    std::unique_ptr<btCompoundShape> spareCompound;
    std::unique_ptr<btRigidBody> spareRb;
    bool kinematic = false;  ///< mode as built
    bool mixedLayers = false;
    int layerBits = 0;
    Vec3 comOffset;  ///< centre of mass in the object's frame, world units (scaled, not rotated)
    Vec3 writtenPosition;
    Quat writtenRotation;
    Vec3 velocityBeforeStep;                ///< what contacts report as the impact velocity
    uint64_t seenPoseVersion = UINT64_MAX;  ///< kinematic: the owner's pose version last pushed
    int boundsRevision = -1;                ///< as ColliderProxy's, for a body without solid parts
    int32_t noteSlot = -1;                  ///< its place on the list of bodies the next step looks at, or -1
    const btBroadphaseProxy* boundsHandle = nullptr;
    bool boundsResting = false;  ///< as ColliderProxy's
    /// Kinematic and settled: the pass that takes velocities from motion leaves it out until it is moved.
    bool motionResting = false;
    bool watched = false;  ///< on its object's watch
    /// Kinematic: the update revision and step of the last velocity taken from its motion, and whether that
    /// one found the body where the one before had left it (from then on the same figures come out again).
    int motionRevision = -1;
    float motionStep = 0;
    bool motionSettled = false;
    /// Dynamic: the drags and step the last damping figures were worked out for, and those figures (pow is dear).
    float dampedDrag = -1, dampedAngularDrag = -1, dampedStep = -1;
    float linearDamping = 0, angularDamping = 0;
};

struct ContactPair {
    // What a step reads of every pair first, together.
    std::pair<uint64_t, uint64_t> key;  ///< the instance ids of a and b
    uint64_t foundStep = 0;             ///< the step that last found the pair touching
    /// A trigger pair: the scene graph's structure version at which neither side had a listener for staying.
    /// Components only ever learn that they do not listen, so that holds until the structure changes.
    uint64_t quietStayVersion = 0;
    uint32_t generation = 0;  ///< how many pairs the slot held before: a manifold's tag names slot and generation
    int32_t kindExit = -1;    ///< switched kind this step: its record of the old kind, for the exit
    bool trigger = false;
    bool touching = false;        ///< touched at the last step: on the list of pairs by key
    bool inUse = false;           ///< holds a pair: in the table by key
    Ref<Collider> a, b;           ///< a has the lower instance id
    Ref<Rigidbody> bodyA, bodyB;  ///< attached bodies at the time of the contact
    /// a's and b's records while the step gathers the pairs; not to be read once callbacks have run.
    ColliderProxy* proxyA = nullptr;
    ColliderProxy* proxyB = nullptr;
    std::vector<ContactPoint> contacts;  ///< seen from a; left empty for a trigger pair, which reports none
    Vec3 impulse;                        ///< on a
    Vec3 relativeVelocity;               ///< b's velocity minus a's, before the step
};

}  // namespace platform::detail

namespace platform {

struct PhysicsWorld::Impl {
    explicit Impl(PhysicsWorld& owner);
    ~Impl();

    // Registration.
    void Adopt();
    void Flush();
    detail::BodyProxy* FindBody(const Collider& collider) const;
    void MarkCollidersBelow(SceneObject& root);

    // Building.
    void TearDownBody(detail::BodyProxy& b);
    void BuildBody(detail::BodyProxy& b);
    void RemoveOwnObject(detail::ColliderProxy& c);
    void RebuildCollider(detail::ColliderProxy& c);
    void ReAddAll();
    void ColliderWorldPose(const detail::ColliderProxy& c, Vec3& position, Quat& rotation) const;
    void RefreshLists();
    btTransform BodyTransform(const detail::BodyProxy& b, Vec3 position, Quat rotation) const;
    void WakeIfAsleep(detail::BodyProxy& b);
    /// Brings `object` back into the per-step passes that left it out while it rested; call before moving it.
    void Unrest(btCollisionObject& object);
    /// Puts a collider or body on the list of those the next step looks at.
    void Note(detail::ColliderProxy& c);
    void Note(detail::BodyProxy& b);
    /// Takes a record that goes off the lists.
    void Forget(detail::ColliderProxy& c);
    void Forget(detail::BodyProxy& b);
    /// Puts a record on the watch of its object, which notes it whenever that object moves or changes layer.
    void Watch(detail::ColliderProxy& c);
    void Watch(detail::BodyProxy& b);

    // Stepping.
    void SyncBeforeStep(float dt);
    void WriteBackAfterStep();
    void CastWheels();

    // Contacts.
    void RaiseContacts();
    void DeliverPair(detail::ContactPair& pair, detail::ContactPhase phase);
    void Deliver(SceneObject& receiver, Collider& other, const Collision* record, bool trigger,
                 detail::ContactPhase phase);

    // Filtering.
    [[nodiscard]] bool ObjectsMayMeet(const btCollisionObject* o0, const btCollisionObject* o1) const;
    [[nodiscard]] bool CollidersMayMeet(const detail::ColliderProxy& c0, const detail::ColliderProxy& c1) const;
    [[nodiscard]] detail::ColliderProxy* ColliderOf(const btCollisionObject* object, int childIndex) const;
    void FilterMixedLayerContacts();

    // Queries.
    void Overlap(const detail::Volume& query, int layerMask, bool hitTriggers, std::vector<Collider*>& out);
    bool CastRay(Vec3 origin, Vec3 direction, float maxDistance, int layerMask, bool hitTriggers,
                 const detail::BodyProxy* ignoreBody, const detail::ColliderProxy* ignoreCollider, RaycastHit& hit);
    bool HitsTriggers(QueryTriggerInteraction q) const;

    PhysicsWorld& owner;
    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btOverlapFilterCallback> filter;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics;

    std::map<uint64_t, std::unique_ptr<detail::ColliderProxy>> colliders;
    std::map<uint64_t, std::unique_ptr<detail::BodyProxy>> bodies;
    // The same records in id order, for the per-step passes.
    std::vector<detail::ColliderProxy*> colliderList;
    std::vector<detail::BodyProxy*> bodyList;
    std::vector<detail::ColliderProxy*> posePending;  ///< SyncBeforeStep's colliders to move, reused
    std::vector<detail::ColliderProxy*> wheelList;    ///< the wheels among them, by id
    /// Colliders and bodies whose object moved or changed layer, or that were built, since the last step looked;
    /// no other may need a look (a dynamic body always does). With the scratch the step looks at them in.
    std::vector<detail::ColliderProxy*> colliderNotes, colliderVisits;
    std::vector<detail::BodyProxy*> bodyNotes, bodyVisits;
    std::vector<detail::BodyProxy*> dynamicList;  ///< bodies built dynamic, by id
    bool dynamicListStale = true;
    /// The records on one object, noted when it moves or changes layer.
    struct ObjectWatch final : SceneObjectWatcher {
        ObjectWatch(Impl& i, SceneObject& o) : impl(i), object(o) {}
        void ObjectChanged(SceneObject& changed) override;
        Impl& impl;
        SceneObject& object;
        std::vector<detail::ColliderProxy*> colliders;
        detail::BodyProxy* body = nullptr;
    };
    /// By object; a watch goes with the last record on it, and gives the object's watcher back.
    std::unordered_map<const SceneObject*, std::unique_ptr<ObjectWatch>> watches;
    ObjectWatch& WatchOf(SceneObject& object);
    void DropIfEmpty(ObjectWatch& watch);
    /// BuildBody's parts with their poses in the body's frame, reused.
    struct BuildPart {
        detail::ColliderProxy* c;
        Vec3 pos;
        Quat rot;
    };
    std::vector<BuildPart> buildParts;
    bool listsDirty = true;
    /// Touching pairs by slot: a pair keeps its slot while it touches, so a pair that goes on is found again
    /// where it was instead of being made anew each step. Slots of ended pairs are reused.
    std::vector<detail::ContactPair> contacts;
    std::vector<uint32_t> freeContactSlots;
    std::vector<int32_t> contactTable;  ///< key -> slot of `contacts` in use, open addressing
    size_t contactsInUse = 0;
    std::vector<uint32_t> contactOrder;  ///< slots of the pairs touching at the last step, by key
    size_t contactCount = 0;             ///< contactOrder's size
    uint64_t contactChanges = 0;
    uint64_t contactStep = 0;  ///< RaiseContacts runs so far
    /// The layer matrix revision of the last step: a trigger manifold's tag holds only while it is the same.
    uint64_t contactMatrixRevision = UINT64_MAX;
    // The step's scratch, reused so that a steady step allocates nothing.
    std::vector<uint32_t> nextOrder;
    std::vector<uint32_t> newSlots;              ///< slots of pairs that did not touch last step
    std::vector<uint32_t> endedSlots;            ///< slots of pairs that touched last step and no longer do
    std::vector<detail::ContactPair> kindExits;  ///< last step's records of the pairs that switched kind
    size_t kindExitCount = 0;
    struct ContactEvent {
        bool fromKindExits;
        size_t index;
        detail::ContactPhase phase;
    };
    std::vector<ContactEvent> contactEvents;
    std::vector<std::vector<Ref<Component>>> deliveryTargets;  ///< one per nesting depth
    size_t deliveryDepth = 0;
    Collision deliveryRecord;
    // Query scratch.
    std::vector<const btCollisionObject*> queryObjects;
    std::vector<detail::ColliderProxy*> queryFound;
    bool anyDirty = false;
    bool adoptPending = true;
    bool anyMixedLayers = false;
    uint64_t matrixRevision = 0;
    float lastDt = 1.0f / 50.0f;
};

}  // namespace platform
