#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Scene.h"
#include "platform/log/Logger.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/WheelCollider.h"
#include "platform/physics/detail/BulletWorld.h"
#include "platform/physics/detail/RestingPairDispatcher.h"

namespace platform {

using detail::BodyProxy;
using detail::ColliderProxy;
using detail::ContactPair;
using detail::FromBt;
using detail::ToBt;

namespace {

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
};

BoundsRecord BoundsRecordOf(btCollisionObject& o) {
    if (o.getUserIndex() == detail::kColliderObject) {
        auto* c = static_cast<ColliderProxy*>(o.getUserPointer());
        return {&c->boundsRevision, &c->boundsHandle};
    }
    if (o.getUserIndex() == detail::kBodyObject) {
        // A kinematic body without solid parts: nothing but its pose moves its bounds. Bullet writes the
        // poses of dynamic bodies without a revision, and a compound's parts move without one.
        auto* b = static_cast<BodyProxy*>(o.getUserPointer());
        if (b->kinematic && b->compound && b->compound->getNumChildShapes() == 0)
            return {&b->boundsRevision, &b->boundsHandle};
    }
    return {};
}

/// Bullet's world with the engine's layer filtering, and shortcuts for objects that did not move that leave
/// every one of Bullet's structures as the full work would: the broadphase, the pairs and the manifolds.
class EngineDynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    EngineDynamicsWorld(PhysicsWorld::Impl& impl, btDispatcher* d, btDbvtBroadphase* b, btConstraintSolver* s,
                        btCollisionConfiguration* c)
        : btDiscreteDynamicsWorld(d, b, s, c), impl_(impl), broadphase_(*b) {}

    void updateAabbs() override {
        for (int i = 0; i < m_collisionObjects.size(); i++) {
            btCollisionObject* o = m_collisionObjects[i];
            if (!m_forceUpdateAllAabbs && !o->isActive()) continue;
            const BoundsRecord record = BoundsRecordOf(*o);
            const btBroadphaseProxy* handle = o->getBroadphaseHandle();
            if (record.revision && *record.revision == o->getUpdateRevisionInternal() && *record.handle == handle &&
                RestageUnmoved(*o->getBroadphaseHandle()))
                continue;
            updateSingleAabb(o);
            if (record.revision) {
                *record.revision = o->getUpdateRevisionInternal();
                *record.handle = handle;
            }
        }
    }

protected:
    void solveConstraints(btContactSolverInfo& info) override {
        // Drops contact points between parts whose layers are ignored before the solver sees them.
        impl_.FilterMixedLayerContacts();
        btDiscreteDynamicsWorld::solveConstraints(info);
    }

    void saveKinematicState(btScalar timeStep) override {
        // Every object, as Bullet does: a kinematic body built with no mass also counts as static.
        for (int i = 0; i < m_collisionObjects.size(); i++) {
            btRigidBody* body = btRigidBody::upcast(m_collisionObjects[i]);
            if (!body || body->getActivationState() == ISLAND_SLEEPING || !body->isKinematicObject()) continue;
            BodyProxy* b =
                body->getUserIndex() == detail::kBodyObject ? static_cast<BodyProxy*>(body->getUserPointer()) : nullptr;
            const int revision = body->getUpdateRevisionInternal();
            const bool again = b && b->motionRevision == revision && b->motionStep == timeStep;
            // Two takes at one pose: the body stands still, its velocities come out the same from now on.
            if (again && b->motionSettled) continue;
            body->saveKinematicState(timeStep);
            if (!b) continue;
            b->motionSettled = again;
            b->motionRevision = revision;
            b->motionStep = timeStep;
        }
    }

private:
    /// What the broadphase does with the bounds it already has for a proxy of its dynamic set: it stays where it
    /// is and joins the current stage. False, doing nothing, for any other case.
    bool RestageUnmoved(btBroadphaseProxy& handle) {
        auto& proxy = static_cast<btDbvtProxy&>(handle);
        btDbvtBroadphase& bp = broadphase_;
        if (proxy.stage == btDbvtBroadphase::STAGECOUNT || !proxy.leaf) return false;
        const btDbvtVolume bounds = btDbvtVolume::FromMM(proxy.m_aabbMin, proxy.m_aabbMax);
        if (!proxy.leaf->volume.Contain(bounds)) return false;
        ++bp.m_updates_call;
        btDbvtProxy*& from = bp.m_stageRoots[proxy.stage];
        if (proxy.links[0]) proxy.links[0]->links[1] = proxy.links[1];
        else from = proxy.links[1];
        if (proxy.links[1]) proxy.links[1]->links[0] = proxy.links[0];
        proxy.stage = bp.m_stageCurrent;
        btDbvtProxy*& to = bp.m_stageRoots[bp.m_stageCurrent];
        proxy.links[0] = nullptr;
        proxy.links[1] = to;
        if (to) to->links[0] = &proxy;
        to = &proxy;
        return true;
    }

    PhysicsWorld::Impl& impl_;
    btDbvtBroadphase& broadphase_;
};

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Impl: construction and registration.

PhysicsWorld::Impl::Impl(PhysicsWorld& o) : owner(o) {
    configuration = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<detail::RestingPairDispatcher>(configuration.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    dynamics = std::make_unique<EngineDynamicsWorld>(*this, dispatcher.get(), broadphase.get(), solver.get(),
                                                     configuration.get());
    filter = std::make_unique<LayerFilter>(*this);
    dynamics->getPairCache()->setOverlapFilterCallback(filter.get());
    // Static objects get their bounds refreshed by us when they move; active ones Bullet refreshes itself.
    dynamics->setForceUpdateAllAabbs(false);
    dynamics->setGravity(ToBt(owner.settings_.gravity));
}

PhysicsWorld::Impl::~Impl() {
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

detail::BodyProxy* PhysicsWorld::Impl::FindBody(const Collider& collider) const {
    for (const SceneObject* o = &collider.Owner(); o; o = o->Parent())
        for (const auto& comp : o->Components())
            if (auto* r = dynamic_cast<Rigidbody*>(comp.get()); r && r->physics_ == &owner)
                return static_cast<BodyProxy*>(r->proxy_);
    return nullptr;
}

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
    if (!(dt > 0)) return;
    impl_->lastDt = dt;
    impl_->SyncBeforeStep(dt);
    impl_->dynamics->stepSimulation(dt, 0, dt);
    impl_->WriteBackAfterStep();
    impl_->CastWheels();
    impl_->RaiseContacts();
}

Vec3 PhysicsWorld::Gravity() const { return settings_.gravity; }

void PhysicsWorld::SetGravity(Vec3 gravity) {
    settings_.gravity = gravity;
    impl_->dynamics->setGravity(ToBt(gravity));
    for (auto& [id, b] : impl_->bodies) impl_->WakeIfAsleep(*b);
}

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

uint64_t PhysicsWorld::RestingPairSkipCount() const {
    return static_cast<const detail::RestingPairDispatcher&>(*impl_->dispatcher).SkippedPairs();
}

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
        impl_->bodies.erase(it);
        impl_->listsDirty = true;
    }
    body.physics_ = nullptr;
    body.proxy_ = nullptr;
}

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
