#include "platform/physics/PhysicsWorld.h"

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

constexpr float kMinExtent = 1e-3f;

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

Vec3 Abs(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

/// Builds the Bullet shape of `s` under the object's `scale`, with its size in cubic metres and its query volume.
std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& s, Vec3 scale, float& volume, detail::Volume& v) {
    scale = Abs(scale);
    switch (s.kind) {
        case ColliderShape::Kind::Box: {
            Vec3 h = Scale(s.halfExtents, scale);
            h = {std::max(h.x, kMinExtent), std::max(h.y, kMinExtent), std::max(h.z, kMinExtent)};
            volume = 8.0f * h.x * h.y * h.z;
            v.kind = detail::Volume::Kind::Box;
            v.halfExtents = h;
            auto box = std::make_unique<btBoxShape>(ToBt(h));
            // A margin larger than the box would be pushed inward past its centre.
            box->setMargin(std::min(0.04f, std::min({h.x, h.y, h.z}) * 0.5f));
            return box;
        }
        case ColliderShape::Kind::Sphere: {
            float r = std::max(s.radius * std::max({scale.x, scale.y, scale.z}), kMinExtent);
            volume = 4.0f / 3.0f * kPi * r * r * r;
            v.kind = detail::Volume::Kind::Sphere;
            v.radius = r;
            return std::make_unique<btSphereShape>(r);
        }
        case ColliderShape::Kind::Capsule: {
            const float axisScale = s.axis == 0 ? scale.x : (s.axis == 1 ? scale.y : scale.z);
            const float radialScale = s.axis == 0 ? std::max(scale.y, scale.z)
                                                  : (s.axis == 1 ? std::max(scale.x, scale.z) : std::max(scale.x, scale.y));
            float r = std::max(s.radius * radialScale, kMinExtent);
            float cylinder = std::max(s.height * axisScale - 2.0f * r, 0.0f);
            volume = kPi * r * r * cylinder + 4.0f / 3.0f * kPi * r * r * r;
            v.kind = detail::Volume::Kind::Capsule;
            v.radius = r;
            v.halfSegment = cylinder * 0.5f;
            v.axis = s.axis;
            if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
            if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
            return std::make_unique<btCapsuleShape>(r, cylinder);
        }
        case ColliderShape::Kind::None: break;
    }
    volume = 0;
    return nullptr;
}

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

/// Drops contact points between parts whose layers are ignored before the solver sees them.
class FilteredDynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    FilteredDynamicsWorld(PhysicsWorld::Impl& impl, btDispatcher* d, btBroadphaseInterface* b, btConstraintSolver* s,
                          btCollisionConfiguration* c)
        : btDiscreteDynamicsWorld(d, b, s, c), impl_(impl) {}

protected:
    void solveConstraints(btContactSolverInfo& info) override {
        impl_.FilterMixedLayerContacts();
        btDiscreteDynamicsWorld::solveConstraints(info);
    }

private:
    PhysicsWorld::Impl& impl_;
};

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Impl: construction and registration.

PhysicsWorld::Impl::Impl(PhysicsWorld& o) : owner(o) {
    configuration = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(configuration.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    dynamics = std::make_unique<FilteredDynamicsWorld>(*this, dispatcher.get(), broadphase.get(), solver.get(),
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
// Impl: building Bullet objects.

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

void PhysicsWorld::Impl::RefreshLists() {
    if (!listsDirty) return;
    listsDirty = false;
    colliderList.clear();
    for (auto& [id, c] : colliders) colliderList.push_back(c.get());
    bodyList.clear();
    for (auto& [id, b] : bodies) bodyList.push_back(b.get());
}

btTransform PhysicsWorld::Impl::BodyTransform(const BodyProxy& b, Vec3 position, Quat rotation) const {
    return btTransform(ToBt(rotation), ToBt(position + rotation * b.comOffset));
}

void PhysicsWorld::Impl::WakeIfAsleep(BodyProxy& b) {
    if (b.rb && !b.kinematic) b.rb->activate(true);
}

void PhysicsWorld::Impl::RemoveOwnObject(ColliderProxy& c) {
    if (c.object) {
        if (c.object->getBroadphaseHandle()) dynamics->removeCollisionObject(c.object.get());
        c.object.reset();
    }
}

void PhysicsWorld::Impl::TearDownBody(BodyProxy& b) {
    Rigidbody& r = *b.body;
    if (b.rb) {
        if (!b.kinematic && !r.isKinematic_) {
            r.velocity_ = FromBt(b.rb->getLinearVelocity());
            r.angularVelocity_ = FromBt(b.rb->getAngularVelocity());
        }
        if (b.rb->isInWorld()) dynamics->removeRigidBody(b.rb.get());
        b.rb.reset();
    }
    b.compound.reset();
    for (ColliderProxy* c : b.children) c->childIndex = -1;
    b.children.clear();
}

void PhysicsWorld::Impl::BuildBody(BodyProxy& b) {
    Rigidbody& r = *b.body;
    const SceneObject& o = r.Owner();
    const Vec3 position = o.Position();
    const Quat rotation = o.Rotation();
    const Vec3 scale = o.LossyScale();
    const Quat inverse = rotation.Inverse();

    struct Part {
        ColliderProxy* c;
        Vec3 pos;
        Quat rot;
    };
    std::vector<Part> parts;
    float totalVolume = 0;
    Vec3 weighted;
    b.layerBits = 0;
    for (auto& [id, c] : b.parts) {
        const SceneObject& co = c->collider->Owner();
        Vec3 rel = inverse * (co.TransformPoint(c->collider->Center()) - position);
        Quat relRot = (inverse * co.Rotation()).Normalized();
        parts.push_back({c, rel, relRot});
        totalVolume += c->volumeSize;
        weighted += rel * c->volumeSize;
        b.layerBits |= LayerMask::Of(c->layer);
    }
    b.mixedLayers = (b.layerBits & (b.layerBits - 1)) != 0;
    anyMixedLayers = anyMixedLayers || b.mixedLayers;

    Vec3 autoCom = totalVolume > 0 ? weighted / totalVolume : Vec3{};
    if (r.automaticCenterOfMass_) {
        b.comOffset = autoCom;
        r.centerOfMass_ = {scale.x != 0 ? autoCom.x / scale.x : 0, scale.y != 0 ? autoCom.y / scale.y : 0,
                           scale.z != 0 ? autoCom.z / scale.z : 0};
    } else {
        b.comOffset = Scale(r.centerOfMass_, scale);
    }

    b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(parts.size()));
    btVector3 inertia(0, 0, 0);
    const float mass = std::max(r.mass_, 1e-4f);
    for (const Part& p : parts) {
        btTransform local(ToBt(p.rot), ToBt(p.pos - b.comOffset));
        p.c->childIndex = b.compound->getNumChildShapes();
        p.c->lastPosition = p.pos;
        p.c->lastRotation = p.rot;
        b.compound->addChildShape(local, p.c->shape.get());
        b.children.push_back(p.c);
        // Inertia of each part about its own centre, moved to the centre of mass (principal axes ignored).
        const float share = totalVolume > 0 ? mass * p.c->volumeSize / totalVolume : mass / static_cast<float>(parts.size());
        btVector3 own(0, 0, 0);
        p.c->shape->calculateLocalInertia(share, own);
        const Vec3 d = p.pos - b.comOffset;
        inertia += own + btVector3(share * (d.y * d.y + d.z * d.z), share * (d.x * d.x + d.z * d.z),
                                   share * (d.x * d.x + d.y * d.y));
    }
    if (parts.empty()) inertia = btVector3(0.1f, 0.1f, 0.1f) * mass;
    const float floor = 1e-4f * mass;
    inertia = btVector3(std::max(inertia.x(), floor), std::max(inertia.y(), floor), std::max(inertia.z(), floor));

    b.kinematic = r.isKinematic_;
    btRigidBody::btRigidBodyConstructionInfo info(b.kinematic ? 0.0f : mass, nullptr, b.compound.get(),
                                                  b.kinematic ? btVector3(0, 0, 0) : inertia);
    info.m_startWorldTransform = BodyTransform(b, position, rotation);
    info.m_friction = 0.6f;
    info.m_restitution = 0.0f;
    b.rb = std::make_unique<btRigidBody>(info);
    b.rb->setUserPointer(&b);
    b.rb->setUserIndex(detail::kBodyObject);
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
    b.writtenPosition = position;
    b.writtenRotation = rotation;
    b.dirty = false;
}

void PhysicsWorld::Impl::RebuildCollider(ColliderProxy& c) {
    RemoveOwnObject(c);
    if (c.asChild && c.body) c.body->parts.erase(c.id);
    c.asChild = false;
    c.childIndex = -1;
    c.dirty = false;

    Collider& collider = *c.collider;
    const SceneObject& o = collider.Owner();
    c.body = FindBody(collider);
    c.ancestors.clear();
    for (const SceneObject* p = o.Parent(); p; p = p->Parent()) c.ancestors.push_back(p);
    c.trigger = collider.IsTrigger();
    c.layer = o.Layer();
    c.scale = o.LossyScale();
    const ColliderShape shape = collider.Shape();
    c.shape = MakeShape(shape, c.scale, c.volumeSize, c.volume);
    if (!c.shape) return;

    if (!c.trigger && c.body && !c.isController) {
        c.asChild = true;
        c.body->parts[c.id] = &c;
        c.body->dirty = true;
        return;
    }
    c.object = std::make_unique<btCollisionObject>();
    c.object->setCollisionShape(c.shape.get());
    c.object->setUserPointer(&c);
    c.object->setUserIndex(detail::kColliderObject);
    c.object->setFriction(0.6f);
    int flags = c.object->getCollisionFlags();
    if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    ColliderWorldPose(c, c.lastPosition, c.lastRotation);
    c.object->setWorldTransform(btTransform(ToBt(c.lastRotation), ToBt(c.lastPosition)));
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
        WakeIfAsleep(*b);
    }
}

void PhysicsWorld::Impl::Flush() {
    if (adoptPending) Adopt();
    RefreshLists();
    if (matrixRevision != owner.matrix_.Revision()) {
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
        if (c->asChild && c->body) c->body->dirty = true;
        BodyProxy* next = FindBody(*c->collider);
        if (next && !c->collider->IsTrigger() && !c->isController) next->dirty = true;
    }
    for (BodyProxy* b : bodyList)
        if (b->dirty) TearDownBody(*b);
    for (ColliderProxy* c : colliderList)
        if (c->dirty) RebuildCollider(*c);
    anyMixedLayers = false;
    for (BodyProxy* b : bodyList) {
        if (b->dirty) BuildBody(*b);
        anyMixedLayers = anyMixedLayers || b->mixedLayers;
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Impl: filtering.

detail::ColliderProxy* PhysicsWorld::Impl::ColliderOf(const btCollisionObject* object, int childIndex) const {
    if (!object) return nullptr;
    if (object->getUserIndex() == detail::kColliderObject) return static_cast<ColliderProxy*>(object->getUserPointer());
    if (object->getUserIndex() == detail::kBodyObject) {
        auto* b = static_cast<BodyProxy*>(object->getUserPointer());
        if (childIndex >= 0 && childIndex < static_cast<int>(b->children.size()))
            return b->children[static_cast<size_t>(childIndex)];
        if (b->children.size() == 1) return b->children.front();
    }
    return nullptr;
}

bool PhysicsWorld::Impl::ObjectsMayMeet(const btCollisionObject* o0, const btCollisionObject* o1) const {
    const int k0 = o0->getUserIndex();
    const int k1 = o1->getUserIndex();
    if (k0 == detail::kUnknownObject || k1 == detail::kUnknownObject) return true;
    const auto* c0 = k0 == detail::kColliderObject ? static_cast<const ColliderProxy*>(o0->getUserPointer()) : nullptr;
    const auto* c1 = k1 == detail::kColliderObject ? static_cast<const ColliderProxy*>(o1->getUserPointer()) : nullptr;
    const auto* b0 = c0 ? c0->body : static_cast<const BodyProxy*>(o0->getUserPointer());
    const auto* b1 = c1 ? c1->body : static_cast<const BodyProxy*>(o1->getUserPointer());
    if (b0 && b0 == b1) return false;
    const int bits0 = c0 ? LayerMask::Of(c0->layer) : b0->layerBits;
    const int bits1 = c1 ? LayerMask::Of(c1->layer) : b1->layerBits;
    int reach0 = 0;
    for (int l = 0; l < kLayerCount; ++l)
        if (bits0 & LayerMask::Of(l)) reach0 |= owner.matrix_.MaskFor(l);
    if ((reach0 & bits1) == 0) return false;
    const bool trigger = (c0 && c0->trigger) || (c1 && c1->trigger);
    if (trigger) return b0 || b1 || (c0 && c0->isController) || (c1 && c1->isController);
    const bool dynamic0 = !c0 && !b0->kinematic;
    const bool dynamic1 = !c1 && !b1->kinematic;
    return dynamic0 || dynamic1;
}

bool PhysicsWorld::Impl::CollidersMayMeet(const ColliderProxy& c0, const ColliderProxy& c1) const {
    if (c0.body && c0.body == c1.body) return false;
    if (!owner.matrix_.Collides(c0.layer, c1.layer)) return false;
    if (c0.trigger || c1.trigger) return c0.body || c1.body || c0.isController || c1.isController;
    return (c0.body && !c0.body->kinematic) || (c1.body && !c1.body->kinematic);
}

void PhysicsWorld::Impl::FilterMixedLayerContacts() {
    if (!anyMixedLayers) return;
    for (int i = 0; i < dispatcher->getNumManifolds(); ++i) {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        for (int p = m->getNumContacts() - 1; p >= 0; --p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            const ColliderProxy* c0 = ColliderOf(m->getBody0(), pt.m_index0);
            const ColliderProxy* c1 = ColliderOf(m->getBody1(), pt.m_index1);
            if (c0 && c1 && !CollidersMayMeet(*c0, *c1)) m->removeContactPoint(p);
        }
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Impl: the step.

void PhysicsWorld::Impl::SyncBeforeStep(float dt) {
    Flush();
    // Changes the components cannot announce: re-parenting, layers, scale.
    for (ColliderProxy* c : colliderList) {
        const SceneObject& o = c->collider->Owner();
        if (o.Layer() != c->layer || c->collider->IsTrigger() != c->trigger || !SameAncestors(o, c->ancestors) ||
            !SameVec(o.LossyScale(), c->scale)) {
            c->dirty = true;
            anyDirty = true;
        }
    }
    Flush();

    for (ColliderProxy* c : colliderList) {
        if (!c->object) continue;
        Vec3 position;
        Quat rotation;
        ColliderWorldPose(*c, position, rotation);
        if (position == c->lastPosition && rotation == c->lastRotation) continue;
        c->lastPosition = position;
        c->lastRotation = rotation;
        c->object->setWorldTransform(btTransform(ToBt(rotation), ToBt(position)));
        if (!c->object->isActive()) dynamics->updateSingleAabb(c->object.get());
    }

    const btVector3 gravity = ToBt(owner.settings_.gravity);
    for (BodyProxy* b : bodyList) {
        if (!b->rb) continue;
        Rigidbody& r = *b->body;
        SceneObject& o = r.Owner();
        if (b->kinematic) {
            if (r.hasMoveTarget_) o.SetPosition(r.movePosition_);
            if (r.hasMoveRotation_) o.SetRotation(r.moveRotation_);
            r.hasMoveTarget_ = r.hasMoveRotation_ = false;
            b->rb->setWorldTransform(BodyTransform(*b, o.Position(), o.Rotation()));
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
            b->rb->setDamping(damping(r.drag_), damping(r.angularDrag_));
        }
        b->velocityBeforeStep = FromBt(b->rb->getLinearVelocity());
        // Parts that moved inside the body (animated children) carry their new pose into the compound.
        bool moved = false;
        const Quat inverse = o.Rotation().Inverse();
        const Vec3 origin = o.Position();
        for (ColliderProxy* c : b->children) {
            const SceneObject& co = c->collider->Owner();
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
            b->compound->recalculateLocalAabb();
            dynamics->updateSingleAabb(b->rb.get());
            WakeIfAsleep(*b);
        }
    }
}

void PhysicsWorld::Impl::WriteBackAfterStep() {
    for (BodyProxy* b : bodyList) {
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
    for (ColliderProxy* c : colliderList) {
        if (!c->isWheel) continue;
        auto& wheel = static_cast<WheelCollider&>(*c->collider);
        const SceneObject& o = wheel.Owner();
        const Vec3 origin = o.TransformPoint(wheel.Center());
        const Vec3 down = -o.Up();
        const float length = wheel.SuspensionDistance() + wheel.Radius();
        RaycastHit hit;
        const bool grounded = CastRay(origin, down, length, owner.matrix_.MaskFor(o.Layer()), false, FindBody(wheel),
                                      c, hit);
        wheel.grounded_ = grounded;
        wheel.hitCollider_ = grounded ? hit.collider : Ref<Collider>();
        wheel.hit_ = grounded ? WheelHit{hit.point, hit.normal, hit.distance, nullptr} : WheelHit{};
    }
}

void PhysicsWorld::Impl::RaiseContacts() {
    std::map<std::pair<uint64_t, uint64_t>, ContactPair> current;
    const float offset = owner.settings_.contactOffset;
    for (int i = 0; i < dispatcher->getNumManifolds(); ++i) {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        for (int p = 0; p < m->getNumContacts(); ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            if (pt.getDistance() > offset) continue;
            ColliderProxy* c0 = ColliderOf(m->getBody0(), pt.m_index0);
            ColliderProxy* c1 = ColliderOf(m->getBody1(), pt.m_index1);
            if (!c0 || !c1 || c0 == c1 || !CollidersMayMeet(*c0, *c1)) continue;
            const bool flipped = c1->id < c0->id;
            ColliderProxy* a = flipped ? c1 : c0;
            ColliderProxy* b = flipped ? c0 : c1;
            auto [it, added] = current.try_emplace({a->id, b->id});
            ContactPair& pair = it->second;
            if (added) {
                const Vec3 va = a->body ? a->body->velocityBeforeStep : Vec3{};
                const Vec3 vb = b->body ? b->body->velocityBeforeStep : Vec3{};
                pair.relativeVelocity = vb - va;
                pair.a = a->collider;
                pair.b = b->collider;
                pair.bodyA = a->body ? a->body->body : nullptr;
                pair.bodyB = b->body ? b->body->body : nullptr;
                pair.trigger = a->trigger || b->trigger;
            }
            // Bullet's normal points from body1 toward body0.
            Vec3 normal = FromBt(pt.m_normalWorldOnB);
            if (flipped) normal = -normal;
            const Vec3 point = (FromBt(pt.getPositionWorldOnA()) + FromBt(pt.getPositionWorldOnB())) * 0.5f;
            pair.contacts.push_back({point, normal, pt.getDistance()});
            pair.impulse += normal * pt.getAppliedImpulse();
        }
    }

    // Enter, stay and exit in the order of the pairs' instance ids, so runs repeat exactly.
    struct Event {
        const ContactPair* pair;
        int phase;  // 0 enter, 1 stay, 2 exit
    };
    std::vector<Event> events;
    auto prev = contacts.begin();
    auto cur = current.begin();
    while (prev != contacts.end() || cur != current.end()) {
        if (cur == current.end() || (prev != contacts.end() && prev->first < cur->first)) {
            events.push_back({&prev->second, 2});
            ++prev;
        } else if (prev == contacts.end() || cur->first < prev->first) {
            events.push_back({&cur->second, 0});
            ++cur;
        } else {
            if (prev->second.trigger == cur->second.trigger) {
                events.push_back({&cur->second, 1});
            } else {
                events.push_back({&prev->second, 2});
                events.push_back({&cur->second, 0});
            }
            ++prev;
            ++cur;
        }
    }
    // Keep the previous pairs alive while their exits are delivered.
    auto previous = std::move(contacts);
    contacts = std::move(current);
    for (const Event& e : events) DeliverPair(*e.pair, e.phase);
}

namespace {

Vec3 VelocityOf(const Ref<Rigidbody>& body) { return body ? body->Velocity() : Vec3{}; }

void Deliver(SceneObject& receiver, Collider& other, const Collision* record, bool trigger, int phase) {
    std::vector<Ref<Component>> targets;
    targets.reserve(receiver.Components().size());
    for (const auto& comp : receiver.Components()) targets.emplace_back(comp.get());
    Ref<Collider> otherRef(&other);
    for (auto& t : targets) {
        Component* comp = t.Get();
        if (!comp || !otherRef) continue;
        if (trigger) {
            if (phase == 0) comp->OnTriggerEnter(other);
            else if (phase == 1) comp->OnTriggerStay(other);
            else comp->OnTriggerExit(other);
        } else {
            if (phase == 0) comp->OnCollisionEnter(*record);
            else if (phase == 1) comp->OnCollisionStay(*record);
            else comp->OnCollisionExit(*record);
        }
    }
}

}  // namespace

void PhysicsWorld::Impl::DeliverPair(const ContactPair& pair, int phase) {
    for (int side = 0; side < 2; ++side) {
        Collider* self = side == 0 ? pair.a.Get() : pair.b.Get();
        Collider* other = side == 0 ? pair.b.Get() : pair.a.Get();
        if (!self || !other) return;  // a freed party: nothing more is said about this pair
        const Ref<Rigidbody>& selfBody = side == 0 ? pair.bodyA : pair.bodyB;
        const Ref<Rigidbody>& otherBody = side == 0 ? pair.bodyB : pair.bodyA;

        Collision record;
        if (!pair.trigger) {
            record.rigidbody = otherBody;
            record.collider = other;
            record.sceneObject = otherBody ? &otherBody->Owner() : &other->Owner();
            record.thisCollider = self;
            if (phase != 2) {
                record.contacts = pair.contacts;
                record.impulse = pair.impulse;
                if (side == 1) {
                    for (auto& cp : record.contacts) cp.normal = -cp.normal;
                    record.impulse = -record.impulse;
                }
            }
            if (phase == 2) record.relativeVelocity = VelocityOf(otherBody) - VelocityOf(selfBody);
            else record.relativeVelocity = side == 0 ? pair.relativeVelocity : -pair.relativeVelocity;
        }
        Ref<SceneObject> bodyObject(selfBody ? &selfBody->Owner() : nullptr);
        Ref<SceneObject> colliderObject(&self->Owner());
        Deliver(self->Owner(), *other, &record, pair.trigger, phase);
        // A collider on a child also reports to its rigid body's object.
        if (bodyObject && bodyObject.Get() != colliderObject.Get() && pair.a && pair.b) {
            Collider* otherNow = side == 0 ? pair.b.Get() : pair.a.Get();
            Deliver(*bodyObject, *otherNow, &record, pair.trigger, phase);
        }
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Impl: queries.

bool PhysicsWorld::Impl::HitsTriggers(QueryTriggerInteraction q) const {
    if (q == QueryTriggerInteraction::Ignore) return false;
    if (q == QueryTriggerInteraction::Collide) return true;
    return owner.settings_.queriesHitTriggers;
}

namespace {

/// Collects the objects whose broadphase bounds touch a box.
struct BoundsCollector final : btBroadphaseAabbCallback {
    std::vector<const btCollisionObject*> objects;
    bool process(const btBroadphaseProxy* proxy) override {
        objects.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

struct RayCallback final : btCollisionWorld::RayResultCallback {
    const PhysicsWorld::Impl& impl;
    int layerMask;
    bool hitTriggers;
    const BodyProxy* ignoreBody;
    const ColliderProxy* ignoreCollider;
    ColliderProxy* hit = nullptr;
    btVector3 normal;

    RayCallback(const PhysicsWorld::Impl& i, int mask, bool triggers, const BodyProxy* body, const ColliderProxy* self)
        : impl(i), layerMask(mask), hitTriggers(triggers), ignoreBody(body), ignoreCollider(self) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o->getUserIndex() == detail::kColliderObject) {
            const auto* c = static_cast<const ColliderProxy*>(o->getUserPointer());
            if (c == ignoreCollider || (ignoreBody && c->body == ignoreBody)) return false;
            return (LayerMask::Of(c->layer) & layerMask) != 0 && (hitTriggers || !c->trigger);
        }
        if (o->getUserIndex() == detail::kBodyObject) {
            const auto* b = static_cast<const BodyProxy*>(o->getUserPointer());
            return b != ignoreBody && (b->layerBits & layerMask) != 0;
        }
        return false;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderProxy* c = impl.ColliderOf(r.m_collisionObject, child);
        if (!c || c == ignoreCollider || (LayerMask::Of(c->layer) & layerMask) == 0 || (!hitTriggers && c->trigger))
            return m_closestHitFraction;
        if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        hit = c;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

}  // namespace

std::vector<Collider*> PhysicsWorld::Impl::Overlap(const detail::Volume& query, int layerMask, bool hitTriggers) {
    Flush();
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
    BoundsCollector bounds;
    broadphase->aabbTest(ToBt(query.center - reach), ToBt(query.center + reach), bounds);
    std::vector<ColliderProxy*> found;
    auto consider = [&](ColliderProxy* c, const btTransform& t) {
        if (!c || !c->shape || (LayerMask::Of(c->layer) & layerMask) == 0 || (!hitTriggers && c->trigger)) return;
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
            for (int i = 0; i < b->compound->getNumChildShapes(); ++i)
                consider(b->children[static_cast<size_t>(i)], o->getWorldTransform() * b->compound->getChildTransform(i));
        }
    }
    std::sort(found.begin(), found.end(), [](auto* x, auto* y) { return x->id < y->id; });
    found.erase(std::unique(found.begin(), found.end()), found.end());
    std::vector<Collider*> out;
    out.reserve(found.size());
    for (ColliderProxy* c : found) out.push_back(c->collider);
    return out;
}

bool PhysicsWorld::Impl::CastRay(Vec3 origin, Vec3 direction, float maxDistance, int layerMask, bool hitTriggers,
                                 const BodyProxy* ignoreBody, const ColliderProxy* ignoreCollider, RaycastHit& hit) {
    Flush();
    const Vec3 dir = direction.Normalized();
    if (dir == Vec3{} || !(maxDistance > 0)) return false;
    // Bullet needs a finite segment; "unbounded" rays reach 100 km.
    const float length = std::isfinite(maxDistance) ? maxDistance : 1e5f;
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + dir * length);
    RayCallback cb(*this, layerMask, hitTriggers, ignoreBody, ignoreCollider);
    dynamics->rayTest(from, to, cb);
    if (!cb.hit) return false;
    hit.collider = cb.hit->collider;
    hit.distance = cb.m_closestHitFraction * length;
    hit.point = origin + dir * hit.distance;
    hit.normal = FromBt(cb.normal).Normalized();
    return true;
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

std::vector<Collider*> PhysicsWorld::OverlapBox(Vec3 center, Vec3 halfExtents, Quat rotation, int layerMask,
                                                QueryTriggerInteraction triggers) {
    detail::Volume box;
    box.kind = detail::Volume::Kind::Box;
    box.center = center;
    box.rotation = rotation.Normalized();
    box.halfExtents = Abs(halfExtents);
    return impl_->Overlap(box, layerMask, impl_->HitsTriggers(triggers));
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vec3 center, float radius, int layerMask,
                                                   QueryTriggerInteraction triggers) {
    detail::Volume sphere;
    sphere.kind = detail::Volume::Kind::Sphere;
    sphere.center = center;
    sphere.radius = std::fabs(radius);
    return impl_->Overlap(sphere, layerMask, impl_->HitsTriggers(triggers));
}

std::optional<RaycastHit> PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask,
                                                QueryTriggerInteraction triggers) {
    RaycastHit hit;
    if (!impl_->CastRay(origin, direction, maxDistance, layerMask, impl_->HitsTriggers(triggers), nullptr, nullptr, hit))
        return std::nullopt;
    return hit;
}

size_t PhysicsWorld::ColliderCount() const {
    size_t n = 0;
    for (auto& [id, c] : impl_->colliders)
        if (c->shape) ++n;
    return n;
}

size_t PhysicsWorld::BodyCount() const { return impl_->bodies.size(); }

size_t PhysicsWorld::ContactPairCount() const { return impl_->contacts.size(); }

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
        for (auto& [id, c] : impl_->colliders)
            if (c->body == &b) {
                if (c->asChild) b.parts.erase(c->id);
                impl_->RemoveOwnObject(*c);
                c->body = nullptr;
                c->asChild = false;
                c->dirty = true;
            }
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
