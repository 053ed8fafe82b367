#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Scene.h"
#include "platform/log/Logger.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/WheelCollider.h"
#include "platform/physics/detail/BulletWorld.h"
#include "platform/physics/detail/IndexedBroadphase.h"
#include "platform/physics/detail/IslandPasses.h"
#include "platform/physics/detail/RestingPairDispatcher.h"

namespace platform {

using detail::BodyProxy;
using detail::ColliderProxy;
using detail::ContactPair;
using detail::FromBt;
using detail::ToBt;

namespace {

// Bullet asks this filter about each proposed pair in place of its own group and mask test, which
// is why objects are added with AllFilter on both sides. It judges whole objects, so a compound
// with parts on several layers is sorted out later, contact by contact.
class LayerFilter final : public btOverlapFilterCallback {
public:
    explicit LayerFilter(const PhysicsWorld::Impl& impl) : impl_(impl) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return impl_.ObjectsMayMeet(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                    static_cast<const btCollisionObject*>(p1->m_clientObject));
    }

private:
    const PhysicsWorld::Impl& impl_;
};

/// Where an object's bounds were last computed, when its bounds follow its pose alone; else null.
struct BoundsRecord {
    int* revision = nullptr;
    const btBroadphaseProxy** handle = nullptr;
    bool* resting = nullptr;
};

BoundsRecord BoundsRecordOf(btCollisionObject& o) {
    if (o.getUserIndex() == detail::kColliderObject) {
        auto* c = static_cast<ColliderProxy*>(o.getUserPointer());
        return {&c->boundsRevision, &c->boundsHandle, &c->boundsResting};
    }
    if (o.getUserIndex() == detail::kBodyObject) {
        // A kinematic body without solid parts: nothing but its pose moves its bounds. Bullet writes the
        // poses of dynamic bodies without a revision, and a compound's parts move without one.
        auto* b = static_cast<BodyProxy*>(o.getUserPointer());
        if (b->kinematic && b->compound && b->compound->getNumChildShapes() == 0)
            return {&b->boundsRevision, &b->boundsHandle, &b->boundsResting};
    }
    return {};
}

/// Our kinematic body's record, else null.
BodyProxy* KinematicBodyOf(btCollisionObject& o) {
    if (o.getUserIndex() != detail::kBodyObject) return nullptr;
    auto* b = static_cast<BodyProxy*>(o.getUserPointer());
    return b->kinematic ? b : nullptr;
}

/// Bullet's world with the engine's layer filtering, and shortcuts for objects that did not move that leave
/// every one of Bullet's structures as the full work would: the broadphase, the pairs and the manifolds.
/// An object rests when the bounds pass would only restage its unmoved proxy at every step (a kinematic object,
/// which never sleeps, at the pose it had): its proxy is then kept out of the stage lists, where it would only
/// ever be moved to the current stage and never flushed to the fixed set, and the pass counts it without a visit.
/// Only the order of the proxies flushed depends on a stage list's order, and a list's other proxies keep theirs.
/// A resting proxy goes back into a list before anything may touch it: a move, a removal from the world.
class EngineDynamicsWorld final : public detail::IslandWorld {
public:
    EngineDynamicsWorld(PhysicsWorld::Impl& impl, detail::IslandDispatcher* d, btDbvtBroadphase* b,
                        btConstraintSolver* s, btCollisionConfiguration* c)
        : detail::IslandWorld(d, b, s, c), impl_(impl), broadphase_(*b) {}

    void addCollisionObject(btCollisionObject* o, int group, int mask) override {
        detail::IslandWorld::addCollisionObject(o, group, mask);
        NoteAdded();
    }
    void addRigidBody(btRigidBody* body) override {
        detail::IslandWorld::addRigidBody(body);
        NoteAdded();
    }
    void addRigidBody(btRigidBody* body, int group, int mask) override {
        detail::IslandWorld::addRigidBody(body, group, mask);
        NoteAdded();
    }
    void removeRigidBody(btRigidBody* body) override {
        Unrest(*body);
        const int index = body->getWorldArrayIndex();
        detail::IslandWorld::removeRigidBody(body);
        NoteRemoved(*body, index);
    }
    void removeCollisionObject(btCollisionObject* o) override {
        Unrest(*o);
        const int index = o->getWorldArrayIndex();
        detail::IslandWorld::removeCollisionObject(o);
        NoteRemoved(*o, index);
    }

    /// Puts a resting object back into the passes, its proxy into the stage it was last moved to.
    void Unrest(btCollisionObject& o) {
        if (BodyProxy* b = KinematicBodyOf(o); b && b->motionResting) {
            b->motionResting = false;
            if (!listsStale_) motionVisits_.push_back(btRigidBody::upcast(&o));
            // Its velocity is to be taken again, and read before the next step.
            impl_.Note(*b);
        }
        const BoundsRecord record = BoundsRecordOf(o);
        if (!record.resting || !*record.resting) return;
        *record.resting = false;
        --resting_;
        auto& proxy = static_cast<btDbvtProxy&>(*o.getBroadphaseHandle());
        proxy.stage = lastStage_;
        btDbvtProxy*& to = broadphase_.m_stageRoots[lastStage_];
        proxy.links[0] = nullptr;
        proxy.links[1] = to;
        if (to) to->links[0] = &proxy;
        to = &proxy;
        if (!listsStale_) InsertInWorldOrder(o);
    }

    [[nodiscard]] int Resting() const { return resting_; }

    void updateAabbs() override {
        if (m_forceUpdateAllAabbs) {
            // Every object is to be visited: none may stay out.
            for (int i = 0; i < m_collisionObjects.size(); i++) Unrest(*m_collisionObjects[i]);
            for (int i = 0; i < m_collisionObjects.size(); i++) UpdateBounds(*m_collisionObjects[i]);
            return;
        }
        UpdateLists();
        lastStage_ = broadphase_.m_stageCurrent;
        // What restaging each resting proxy would have counted.
        broadphase_.m_updates_call += resting_;
        size_t kept = 0;
        for (btCollisionObject* o : boundsVisits_) {
            if (o->isActive() && UpdateBounds(*o)) continue;
            boundsVisits_[kept++] = o;
        }
        boundsVisits_.resize(kept);
    }

protected:
    void solveConstraints(btContactSolverInfo& info) override {
        // Drops contact points between parts whose layers are ignored before the solver sees them.
        impl_.FilterMixedLayerContacts();
        detail::IslandWorld::solveConstraints(info);
    }

    void saveKinematicState(btScalar timeStep) override {
        UpdateLists();
        if (timeStep != motionStep_) {
            // Settled figures hold for one step length only.
            motionStep_ = timeStep;
            for (int i = 0; i < m_collisionObjects.size(); i++) Unrest(*m_collisionObjects[i]);
        }
        // Bullet takes every kinematic body (one built with no mass also counts as static); a settled one is
        // left out until it is moved again.
        size_t kept = 0;
        for (btRigidBody* body : motionVisits_) {
            if (!SaveMotion(*body, timeStep)) motionVisits_[kept++] = body;
        }
        motionVisits_.resize(kept);
    }

private:
    /// Bullet's velocity from a kinematic body's motion; true when it is settled and leaves the pass.
    static bool SaveMotion(btRigidBody& body, btScalar timeStep) {
        if (body.getActivationState() == ISLAND_SLEEPING || !body.isKinematicObject()) return false;
        BodyProxy* b =
            body.getUserIndex() == detail::kBodyObject ? static_cast<BodyProxy*>(body.getUserPointer()) : nullptr;
        const int revision = body.getUpdateRevisionInternal();
        const bool again = b && b->motionRevision == revision && b->motionStep == timeStep;
        // Two takes at one pose: the body stands still, its velocities come out the same from now on.
        if (again && b->motionSettled) {
            b->motionResting = true;
            return true;
        }
        body.saveKinematicState(timeStep);
        if (!b) return false;
        b->motionSettled = again;
        b->motionRevision = revision;
        b->motionStep = timeStep;
        return false;
    }

    /// Bullet's bounds update of one active object; true when the object rests from now on.
    bool UpdateBounds(btCollisionObject& o) {
        const BoundsRecord record = BoundsRecordOf(o);
        const btBroadphaseProxy* handle = o.getBroadphaseHandle();
        if (record.revision && *record.revision == o.getUpdateRevisionInternal() && *record.handle == handle &&
            RestageUnmoved(*o.getBroadphaseHandle())) {
            if (m_forceUpdateAllAabbs || o.getActivationState() != DISABLE_DEACTIVATION) return false;
            // It never sleeps, so only a move or a removal, both announced, ends this; out of its list it goes.
            Unlink(static_cast<btDbvtProxy&>(*o.getBroadphaseHandle()));
            *record.resting = true;
            ++resting_;
            return true;
        }
        updateSingleAabb(&o);
        if (record.revision) {
            *record.revision = o.getUpdateRevisionInternal();
            *record.handle = handle;
        }
        return false;
    }

    /// The objects each pass visits, in world order: all but static colliders that sleep (nothing wakes those),
    /// and those resting.
    void RebuildLists() {
        listsStale_ = false;
        boundsVisits_.clear();
        motionVisits_.clear();
        added_.clear();
        listed_ = m_collisionObjects.size();
        for (int i = 0; i < m_collisionObjects.size(); i++) List(*m_collisionObjects[i], false);
    }

    /// Puts `o` on the lists of the passes that visit it; `inOrder`, by its world index, else at their ends.
    void List(btCollisionObject& o, bool inOrder) {
        const BoundsRecord record = BoundsRecordOf(o);
        // Only a rigid body is ever woken by force; a static collider that sleeps does so for good.
        const bool asleepForGood = !btRigidBody::upcast(&o) && o.isStaticObject() && !o.isKinematicObject() &&
                                   o.getActivationState() == ISLAND_SLEEPING;
        if (!asleepForGood && !(record.resting && *record.resting)) {
            if (inOrder) InsertInWorldOrder(o);
            else boundsVisits_.push_back(&o);
        }
        btRigidBody* body = btRigidBody::upcast(&o);
        if (!body) return;
        const BodyProxy* b = KinematicBodyOf(o);
        if (!(b && b->motionResting)) motionVisits_.push_back(body);
    }

    /// Puts `o` into the bounds pass at its place by world index, the order of Bullet's own pass.
    void InsertInWorldOrder(btCollisionObject& o) {
        const int index = o.getWorldArrayIndex();
        auto at = std::lower_bound(boundsVisits_.begin(), boundsVisits_.end(), index,
                                   [](const btCollisionObject* x, int i) { return x->getWorldArrayIndex() < i; });
        boundsVisits_.insert(at, &o);
    }

    /// The lists as a rebuild would make them now: the objects added since the last pass are judged as it would.
    void UpdateLists() {
        listWork_ = 0;
        if (listsStale_) {
            RebuildLists();
            return;
        }
        for (btCollisionObject* o : added_) List(*o, true);
        added_.clear();
    }

    /// Takes note of the objects Bullet appended since the last look; a nested call has taken them already.
    void NoteAdded() {
        for (; listed_ < m_collisionObjects.size(); ++listed_) added_.push_back(m_collisionObjects[listed_]);
    }

    /// Takes `o` off the lists; it left the world from `index`, where Bullet moved its last object.
    void NoteRemoved(btCollisionObject& o, int index) {
        if (listed_ == m_collisionObjects.size()) return;  // a nested call has seen this removal
        listed_ = m_collisionObjects.size();
        if (listsStale_) return;
        // Many removals between two passes (a world taken down) cost more than one rebuild.
        listWork_ += boundsVisits_.size() + motionVisits_.size() + added_.size();
        if (listWork_ > static_cast<size_t>(m_collisionObjects.size())) {
            listsStale_ = true;
            return;
        }
        Erase(boundsVisits_, &o);
        Erase(motionVisits_, btRigidBody::upcast(&o));
        Erase(added_, &o);
        if (index < 0 || index >= m_collisionObjects.size()) return;
        btCollisionObject& moved = *m_collisionObjects[index];
        if (Erase(boundsVisits_, &moved)) InsertInWorldOrder(moved);
    }

    /// Removes `item` from `list`; true when it was there.
    template <typename T>
    static bool Erase(std::vector<T*>& list, const btCollisionObject* item) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it == list.end()) return false;
        list.erase(it);
        return true;
    }

    /// What the broadphase does with the bounds it already has for a proxy of its dynamic set: it stays where it
    /// is and joins the current stage. False, doing nothing, for any other case.
    bool RestageUnmoved(btBroadphaseProxy& handle) {
        auto& proxy = static_cast<btDbvtProxy&>(handle);
        btDbvtBroadphase& bp = broadphase_;
        if (proxy.stage == btDbvtBroadphase::STAGECOUNT || !proxy.leaf) return false;
        const btDbvtVolume bounds = btDbvtVolume::FromMM(proxy.m_aabbMin, proxy.m_aabbMax);
        if (!proxy.leaf->volume.Contain(bounds)) return false;
        ++bp.m_updates_call;
        Unlink(proxy);
        proxy.stage = bp.m_stageCurrent;
        btDbvtProxy*& to = bp.m_stageRoots[bp.m_stageCurrent];
        proxy.links[0] = nullptr;
        proxy.links[1] = to;
        if (to) to->links[0] = &proxy;
        to = &proxy;
        return true;
    }

    /// Bullet's list removal: the proxy leaves the list of its stage.
    void Unlink(btDbvtProxy& proxy) {
        btDbvtProxy*& from = broadphase_.m_stageRoots[proxy.stage];
        if (proxy.links[0]) proxy.links[0]->links[1] = proxy.links[1];
        else from = proxy.links[1];
        if (proxy.links[1]) proxy.links[1]->links[0] = proxy.links[0];
        proxy.links[0] = proxy.links[1] = nullptr;
    }

    PhysicsWorld::Impl& impl_;
    btDbvtBroadphase& broadphase_;
    std::vector<btCollisionObject*> boundsVisits_;
    std::vector<btRigidBody*> motionVisits_;
    std::vector<btCollisionObject*> added_;  ///< objects added since the last pass, to be listed at the next
    int listed_ = 0;                         ///< how many of Bullet's objects the lists have taken note of
    size_t listWork_ = 0;                    ///< list entries looked at by removals since the last pass
    bool listsStale_ = true;
    int resting_ = 0;    ///< objects out of the bounds pass and their proxies out of the stage lists
    int lastStage_ = 0;  ///< the broadphase's current stage at the last bounds pass
    btScalar motionStep_ = -1;
};
}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Impl: construction and registration.

PhysicsWorld::Impl::Impl(PhysicsWorld& o) : owner(o) {
    configuration = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<detail::RestingPairDispatcher>(configuration.get());
    broadphase = std::make_unique<detail::IndexedBroadphase>(owner.settings_.broadphaseIndexFrom);
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    auto* islandDispatcher = static_cast<detail::RestingPairDispatcher*>(dispatcher.get());
    dynamics = std::make_unique<EngineDynamicsWorld>(*this, islandDispatcher, broadphase.get(), solver.get(),
                                                     configuration.get());
    filter = std::make_unique<LayerFilter>(*this);
    dynamics->getPairCache()->setOverlapFilterCallback(filter.get());
    // Static objects get their bounds refreshed by us when they move; active ones Bullet refreshes itself.
    dynamics->setForceUpdateAllAabbs(false);
    dynamics->setGravity(ToBt(owner.settings_.gravity));
}

PhysicsWorld::Impl::~Impl() {
    for (auto& [object, watch] : watches)
        if (watch->object.Watcher() == watch.get()) watch->object.SetWatcher(nullptr);
    watches.clear();
    // Every object leaves the world before anything is deleted, and the components forget us.
    for (auto& [id, b] : bodies) {
        if (b->rb && b->rb->isInWorld()) dynamics->removeRigidBody(b->rb.get());
        b->body->physics_ = nullptr;
        b->body->proxy_ = nullptr;
    }
    for (auto& [id, c] : colliders) {
        if (c->object && c->object->getBroadphaseHandle()) dynamics->removeCollisionObject(c->object.get());
        c->collider->physics_ = nullptr;
        c->collider->proxy_ = nullptr;
    }
    bodies.clear();
    colliders.clear();
    dynamics.reset();
    filter.reset();
    solver.reset();
    broadphase.reset();
    dispatcher.reset();
    configuration.reset();
}

// Registers the enabled components that belong to no physics world yet. Nothing is built here:
// Register only creates the proxies, so the order in which bodies and colliders are found does not
// matter.
void PhysicsWorld::Impl::Adopt() {
    adoptPending = false;
    std::vector<Component*> found;
    for (Scene* scene : owner.world_.Scenes())
        for (const auto& root : scene->RootObjects()) {
            std::vector<Rigidbody*> rbs;
            root->GetComponentsInChildren(rbs);
            for (auto* r : rbs)
                if (r->IsActiveAndEnabled() && !r->physics_) owner.Register(*r);
            std::vector<Collider*> cs;
            root->GetComponentsInChildren(cs);
            for (auto* c : cs)
                if (c->IsActiveAndEnabled() && !c->physics_) owner.Register(*c);
        }
}

// Walks from the collider's own object towards the root and returns the first body registered with
// this world. Bodies that are unregistered or belong to another world are passed over, so a
// collider can attach to one further up; null means it has no body.
detail::BodyProxy* PhysicsWorld::Impl::FindBody(const Collider& collider) const {
    for (const SceneObject* o = &collider.Owner(); o; o = o->Parent())
        for (const auto& comp : o->Components())
            if (auto* r = dynamic_cast<Rigidbody*>(comp.get()); r && r->physics_ == &owner)
                return static_cast<BodyProxy*>(r->proxy_);
    return nullptr;
}

void PhysicsWorld::Impl::Unrest(btCollisionObject& object) {
    static_cast<EngineDynamicsWorld&>(*dynamics).Unrest(object);
}

namespace {
/// Puts `record` on `notes` unless it is there already, remembering its place.
template <class Record>
void AddNote(std::vector<Record*>& notes, Record& record) {
    if (record.noteSlot >= 0) return;
    record.noteSlot = static_cast<int32_t>(notes.size());
    notes.push_back(&record);
}

/// Takes `record` off `notes` in constant time, the last one filling its place: the step sorts the notes by id,
/// so their order on the list never shows, and a scene that goes with every record noted stays linear.
template <class Record>
void DropNote(std::vector<Record*>& notes, Record& record) {
    if (record.noteSlot < 0) return;
    Record* last = notes.back();
    notes[static_cast<size_t>(record.noteSlot)] = last;
    last->noteSlot = record.noteSlot;
    notes.pop_back();
    record.noteSlot = -1;
}
}  // namespace

void PhysicsWorld::Impl::Note(ColliderProxy& c) { AddNote(colliderNotes, c); }

void PhysicsWorld::Impl::Note(BodyProxy& b) { AddNote(bodyNotes, b); }

void PhysicsWorld::Impl::Forget(ColliderProxy& c) {
    if (c.watched) {
        c.watched = false;
        ObjectWatch& watch = WatchOf(c.collider->Owner());
        watch.colliders.erase(std::find(watch.colliders.begin(), watch.colliders.end(), &c));
        DropIfEmpty(watch);
    }
    DropNote(colliderNotes, c);
}

void PhysicsWorld::Impl::Forget(BodyProxy& b) {
    dynamicListStale = true;
    if (b.watched) {
        b.watched = false;
        ObjectWatch& watch = WatchOf(b.body->Owner());
        watch.body = nullptr;
        DropIfEmpty(watch);
    }
    DropNote(bodyNotes, b);
}

PhysicsWorld::Impl::ObjectWatch& PhysicsWorld::Impl::WatchOf(SceneObject& object) {
    std::unique_ptr<ObjectWatch>& slot = watches[&object];
    if (!slot) slot = std::make_unique<ObjectWatch>(*this, object);
    return *slot;
}

void PhysicsWorld::Impl::DropIfEmpty(ObjectWatch& watch) {
    if (!watch.colliders.empty() || watch.body) return;
    if (watch.object.Watcher() == &watch) watch.object.SetWatcher(nullptr);
    watches.erase(&watch.object);
}

void PhysicsWorld::Impl::Watch(ColliderProxy& c) {
    if (c.watched) return;
    c.watched = true;
    ObjectWatch& watch = WatchOf(c.collider->Owner());
    watch.colliders.push_back(&c);
    watch.object.SetWatcher(&watch);
}

void PhysicsWorld::Impl::Watch(BodyProxy& b) {
    if (b.watched) return;
    b.watched = true;
    ObjectWatch& watch = WatchOf(b.body->Owner());
    watch.body = &b;
    watch.object.SetWatcher(&watch);
}

void PhysicsWorld::Impl::ObjectWatch::ObjectChanged(SceneObject&) {
    for (ColliderProxy* c : colliders) {
        impl.Note(*c);
        // A solid part's pose in its body's frame is the body's to push.
        if (c->body) impl.Note(*c->body);
    }
    if (body) impl.Note(*body);
}

// Needed when a body appears above existing colliders: each of them has to look up its nearest
// body again in the next Flush.
void PhysicsWorld::Impl::MarkCollidersBelow(SceneObject& root) {
    std::vector<Collider*> cs;
    root.GetComponentsInChildren(cs, true);
    for (auto* c : cs)
        if (c->physics_ == &owner) {
            static_cast<ColliderProxy*>(c->proxy_)->dirty = true;
            anyDirty = true;
        }
}

// ---------------------------------------------------------------------------------------------------------------
// PhysicsWorld.

Rigidbody* RaycastHit::GetRigidbody() const { return collider ? collider->AttachedRigidbody() : nullptr; }

PhysicsWorld::PhysicsWorld(World& world, PhysicsSettings settings)
    : world_(world),
      settings_(settings),
      impl_(std::make_unique<Impl>(*this)),
      system_(world.AddSystem(*this)),
      service_(world.RegisterService(*this)) {
    impl_->Adopt();
}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::Of(const World& world) { return world.Service<PhysicsWorld>(); }

void PhysicsWorld::FixedStep(float dt) {
    // Written as a negation so that NaN is rejected along with zero and negative steps.
    if (!(dt > 0)) return;
    impl_->lastDt = dt;
    impl_->SyncBeforeStep(dt);
    // Zero sub-steps tells Bullet to advance once by exactly dt, without saving up time or
    // interpolating, so results depend only on the steps given.
    impl_->dynamics->stepSimulation(dt, 0, dt);
    impl_->WriteBackAfterStep();
    impl_->CastWheels();
    // Comes last so that handlers see the final poses and wheel states of this step.
    impl_->RaiseContacts();
}

Vec3 PhysicsWorld::Gravity() const { return settings_.gravity; }

void PhysicsWorld::SetGravity(Vec3 gravity) {
    settings_.gravity = gravity;
    impl_->dynamics->setGravity(ToBt(gravity));
    // A sleeping body is not simulated and would go on resting under the old gravity, so all are
    // woken. The new value reaches each body in the next SyncBeforeStep.
    for (auto& [id, b] : impl_->bodies) impl_->WakeIfAsleep(*b);
}

// Existing pairs are not touched here; the next Flush compares the matrix's revision and re-adds
// the objects if it has changed.
void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) { matrix_.Ignore(a, b, ignore); }

size_t PhysicsWorld::ColliderCount() const {
    size_t n = 0;
    for (auto& [id, c] : impl_->colliders)
        if (c->shape) ++n;
    return n;
}

size_t PhysicsWorld::BodyCount() const { return impl_->bodies.size(); }

size_t PhysicsWorld::ContactPairCount() const { return impl_->contactCount; }

uint64_t PhysicsWorld::ContactChangeCount() const { return impl_->contactChanges; }

bool PhysicsWorld::BroadphaseIndexed() const {
    return static_cast<const detail::IndexedBroadphase&>(*impl_->broadphase).Indexed();
}

uint64_t PhysicsWorld::RestingPairSkipCount() const {
    return static_cast<const detail::RestingPairDispatcher&>(*impl_->dispatcher).SkippedPairs();
}

size_t PhysicsWorld::RestingObjectCount() const {
    return static_cast<size_t>(static_cast<const EngineDynamicsWorld&>(*impl_->dynamics).Resting());
}

// Creates the proxy and links it to the component; the Bullet object follows in the next Flush.
// Registering twice does nothing, and a collider that belongs to another world leaves that one
// first.
void PhysicsWorld::Register(Collider& collider) {
    if (collider.physics_ == this) return;
    if (collider.physics_) collider.physics_->Unregister(collider);
    auto proxy = std::make_unique<ColliderProxy>();
    proxy->collider = &collider;
    proxy->id = collider.InstanceId();
    proxy->isWheel = dynamic_cast<WheelCollider*>(&collider) != nullptr;
    proxy->isController = dynamic_cast<CharacterController*>(&collider) != nullptr;
    collider.physics_ = this;
    collider.proxy_ = proxy.get();
    // std::move is only a cast, so the id can still be read for the key; the proxy changes owner
    // in the assignment itself, and the address stored in the component stays valid.
    impl_->colliders[proxy->id] = std::move(proxy);
    impl_->anyDirty = true;
    impl_->listsDirty = true;
}

void PhysicsWorld::Unregister(Collider& collider) {
    if (collider.physics_ != this) return;
    auto it = impl_->colliders.find(collider.InstanceId());
    if (it != impl_->colliders.end()) {
        ColliderProxy& c = *it->second;
        impl_->RemoveOwnObject(c);
        if (c.asChild && c.body) {
            // The compound still points at this part's shape: take the body down before the shape goes.
            impl_->TearDownBody(*c.body);
            c.body->parts.erase(c.id);
            c.body->dirty = true;
            impl_->anyDirty = true;
        }
        detail::AttachToBody(c, nullptr);
        impl_->Forget(c);
        impl_->colliders.erase(it);
        impl_->listsDirty = true;
    }
    collider.physics_ = nullptr;
    collider.proxy_ = nullptr;
}

void PhysicsWorld::Register(Rigidbody& body) {
    if (body.physics_ == this) return;
    if (body.physics_) body.physics_->Unregister(body);
    auto proxy = std::make_unique<BodyProxy>();
    proxy->body = &body;
    proxy->id = body.InstanceId();
    body.physics_ = this;
    body.proxy_ = proxy.get();
    impl_->bodies[proxy->id] = std::move(proxy);
    impl_->anyDirty = true;
    impl_->listsDirty = true;
    // Colliders below may have been static or attached to a body further up, and this one may now
    // be their nearest.
    impl_->MarkCollidersBelow(body.Owner());
}

void PhysicsWorld::Unregister(Rigidbody& body) {
    if (body.physics_ != this) return;
    auto it = impl_->bodies.find(body.InstanceId());
    if (it != impl_->bodies.end()) {
        BodyProxy& b = *it->second;
        impl_->TearDownBody(b);
        // Its members only, in id order as before: teardown stays linear in the scene's size.
        for (ColliderProxy* c : b.members) {
            if (c->asChild) b.parts.erase(c->id);
            impl_->RemoveOwnObject(*c);
            c->body = nullptr;
            c->asChild = false;
            c->dirty = true;
        }
        b.members.clear();
        impl_->anyDirty = true;
        impl_->Forget(b);
        impl_->bodies.erase(it);
        impl_->listsDirty = true;
    }
    body.physics_ = nullptr;
    body.proxy_ = nullptr;
}

// Requests a rebuild and does no work itself, so several edits between two flushes cost a single
// rebuild.
void PhysicsWorld::MarkDirty(Collider& collider) {
    if (collider.physics_ != this) return;
    static_cast<ColliderProxy*>(collider.proxy_)->dirty = true;
    impl_->anyDirty = true;
}

void PhysicsWorld::Flush() { impl_->Flush(); }

void PhysicsWorld::MarkDirty(Rigidbody& body) {
    if (body.physics_ != this) return;
    static_cast<BodyProxy*>(body.proxy_)->dirty = true;
    impl_->anyDirty = true;
}

}  // namespace platform
