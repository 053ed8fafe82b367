// PhysicsWorld::Impl: which pairs may meet, and the enter/stay/exit callbacks of the pairs that touch.
#include <algorithm>

#include "platform/core/Scene.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/WheelCollider.h"
#include "platform/physics/detail/BulletWorld.h"

namespace platform {

using detail::BodyProxy;
using detail::ColliderProxy;
using detail::ContactPair;
using detail::ContactPhase;
using detail::FromBt;
using detail::ToBt;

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
        ContactPhase phase;
    };
    std::vector<Event> events;
    auto prev = contacts.begin();
    auto cur = current.begin();
    while (prev != contacts.end() || cur != current.end()) {
        if (cur == current.end() || (prev != contacts.end() && prev->first < cur->first)) {
            events.push_back({&prev->second, ContactPhase::Exit});
            ++prev;
        } else if (prev == contacts.end() || cur->first < prev->first) {
            events.push_back({&cur->second, ContactPhase::Enter});
            ++cur;
        } else {
            if (prev->second.trigger == cur->second.trigger) {
                events.push_back({&cur->second, ContactPhase::Stay});
            } else {
                events.push_back({&prev->second, ContactPhase::Exit});
                events.push_back({&cur->second, ContactPhase::Enter});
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

void Deliver(SceneObject& receiver, Collider& other, const Collision* record, bool trigger, ContactPhase phase) {
    std::vector<Ref<Component>> targets;
    targets.reserve(receiver.Components().size());
    for (const auto& comp : receiver.Components()) targets.emplace_back(comp.get());
    Ref<Collider> otherRef(&other);
    for (auto& t : targets) {
        Component* comp = t.Get();
        if (!comp || !otherRef) continue;
        if (trigger) {
            switch (phase) {
                case ContactPhase::Enter: comp->OnTriggerEnter(other); break;
                case ContactPhase::Stay: comp->OnTriggerStay(other); break;
                case ContactPhase::Exit: comp->OnTriggerExit(other); break;
            }
        } else {
            switch (phase) {
                case ContactPhase::Enter: comp->OnCollisionEnter(*record); break;
                case ContactPhase::Stay: comp->OnCollisionStay(*record); break;
                case ContactPhase::Exit: comp->OnCollisionExit(*record); break;
            }
        }
    }
}

}  // namespace

void PhysicsWorld::Impl::DeliverPair(const ContactPair& pair, ContactPhase phase) {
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
            if (phase != ContactPhase::Exit) {
                record.contacts = pair.contacts;
                record.impulse = pair.impulse;
                if (side == 1) {
                    for (auto& cp : record.contacts) cp.normal = -cp.normal;
                    record.impulse = -record.impulse;
                }
            }
            if (phase == ContactPhase::Exit) record.relativeVelocity = VelocityOf(otherBody) - VelocityOf(selfBody);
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

}  // namespace platform
