// PhysicsWorld::Impl: which pairs may meet, and the enter/stay/exit callbacks of the pairs that touch.
#include <algorithm>
#include <cstdint>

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

// Inline: asked once per manifold of every step, and only here.
inline bool PhysicsWorld::Impl::CollidersMayMeet(const ColliderProxy& c0, const ColliderProxy& c1) const {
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

namespace {

/// Room for the points of a pair made at once: four per compound part against a box, for a few parts.
constexpr size_t kPointsPerPair = 32;
constexpr size_t kPairsReserved = 64;

inline size_t HashOf(const std::pair<uint64_t, uint64_t>& key) {
    return static_cast<size_t>((key.first * 0x9E3779B97F4A7C15ull) ^ (key.second * 0xC2B2AE3D27D4EB4Full));
}

/// The slot of `key` in an open-addressing `table` over `pairs`, or -1.
inline int32_t FindSlot(const std::vector<int32_t>& table, const std::vector<ContactPair>& pairs,
                        const std::pair<uint64_t, uint64_t>& key) {
    if (table.empty()) return -1;
    const size_t mask = table.size() - 1;
    for (size_t probe = HashOf(key) & mask; table[probe] >= 0; probe = (probe + 1) & mask)
        if (pairs[static_cast<size_t>(table[probe])].key == key) return table[probe];
    return -1;
}

inline Rigidbody* BodyOf(const ColliderProxy& c) { return c.body ? c.body->body : nullptr; }

/// Gives `pair` the handles of its colliders and bodies, taking them over from `previous` when they are the same.
void TakeHandles(ContactPair& pair, ContactPair* previous) {
    Collider* a = pair.proxyA->collider;
    Collider* b = pair.proxyB->collider;
    Rigidbody* bodyA = BodyOf(*pair.proxyA);
    Rigidbody* bodyB = BodyOf(*pair.proxyB);
    if (previous && previous->a.Get() == a && previous->b.Get() == b && previous->bodyA.Get() == bodyA &&
        previous->bodyB.Get() == bodyB) {
        // The pair goes on: moving the handles costs no reference counting.
        std::swap(pair.a, previous->a);
        std::swap(pair.b, previous->b);
        std::swap(pair.bodyA, previous->bodyA);
        std::swap(pair.bodyB, previous->bodyB);
        pair.quietStayVersion = previous->quietStayVersion;
        return;
    }
    pair.quietStayVersion = 0;
    pair.a = a;
    pair.b = b;
    pair.bodyA = bodyA;
    pair.bodyB = bodyB;
}

}  // namespace

void PhysicsWorld::Impl::RaiseContacts() {
    // Both buffers start with room for a busy scene's pairs, so that new pairs rarely grow them mid-race.
    for (auto* buffer : {&contacts, &currentContacts})
        while (buffer->size() < kPairsReserved) {
            buffer->emplace_back();
            buffer->back().contacts.reserve(kPointsPerPair);
        }
    currentCount = 0;
    // An open-addressing table from pair key to slot, reused; large enough to stay at most a quarter full.
    size_t tableSize = 256;
    while (tableSize < 4 * std::max(contactCount, currentContacts.size())) tableSize *= 2;
    pairTable.assign(tableSize, -1);
    size_t mask = tableSize - 1;
    const float offset = owner.settings_.contactOffset;
    // The slot of the pair of `a` and `b` (a has the lower id), made on first sight.
    auto slotOf = [&](ColliderProxy* a, ColliderProxy* b) -> ContactPair& {
        const std::pair<uint64_t, uint64_t> key{a->id, b->id};
        size_t probe = HashOf(key) & mask;
        while (pairTable[probe] >= 0) {
            ContactPair& known = currentContacts[static_cast<size_t>(pairTable[probe])];
            if (known.key == key) return known;
            probe = (probe + 1) & mask;
        }
        if (4 * (currentCount + 1) > tableSize) {
            // Too full: grow and re-enter the slots so far (rare; the table keeps its size afterwards).
            tableSize *= 2;
            mask = tableSize - 1;
            pairTable.assign(tableSize, -1);
            for (size_t k = 0; k < currentCount; ++k) {
                size_t q = HashOf(currentContacts[k].key) & mask;
                while (pairTable[q] >= 0) q = (q + 1) & mask;
                pairTable[q] = static_cast<int32_t>(k);
            }
            probe = HashOf(key) & mask;
            while (pairTable[probe] >= 0) probe = (probe + 1) & mask;
        }
        pairTable[probe] = static_cast<int32_t>(currentCount);
        if (currentCount == currentContacts.size()) {
            currentContacts.emplace_back();
            currentContacts.back().contacts.reserve(kPointsPerPair);
        }
        ContactPair& pair = currentContacts[currentCount++];
        const Vec3 va = a->body ? a->body->velocityBeforeStep : Vec3{};
        const Vec3 vb = b->body ? b->body->velocityBeforeStep : Vec3{};
        pair.key = key;
        pair.relativeVelocity = vb - va;
        pair.proxyA = a;
        pair.proxyB = b;
        pair.trigger = a->trigger || b->trigger;
        pair.contacts.clear();
        pair.impulse = Vec3{};
        return pair;
    };
    for (int i = 0; i < dispatcher->getNumManifolds(); ++i) {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        // Between two collision objects of ours every point belongs to the same two colliders.
        const bool onePair =
            o0->getUserIndex() == detail::kColliderObject && o1->getUserIndex() == detail::kColliderObject;
        ColliderProxy* pairC0 = onePair ? static_cast<ColliderProxy*>(o0->getUserPointer()) : nullptr;
        ColliderProxy* pairC1 = onePair ? static_cast<ColliderProxy*>(o1->getUserPointer()) : nullptr;
        if (onePair && (pairC0 == pairC1 || !CollidersMayMeet(*pairC0, *pairC1))) continue;
        ContactPair* lastPair = nullptr;
        ColliderProxy* lastC0 = nullptr;
        ColliderProxy* lastC1 = nullptr;
        for (int p = 0; p < m->getNumContacts(); ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            if (pt.getDistance() > offset) continue;
            ColliderProxy* c0 = onePair ? pairC0 : ColliderOf(o0, pt.m_index0);
            ColliderProxy* c1 = onePair ? pairC1 : ColliderOf(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            // Points of one manifold belong to one pair; look further only when the pair changes.
            if (!lastPair || c0 != lastC0 || c1 != lastC1) {
                if (!onePair && !CollidersMayMeet(*c0, *c1)) continue;
                lastC0 = c0;
                lastC1 = c1;
                lastPair = c1->id < c0->id ? &slotOf(c1, c0) : &slotOf(c0, c1);
            }
            ContactPair& pair = *lastPair;
            // A trigger pair reports no points: that it touches is all there is to know.
            if (pair.trigger) {
                if (onePair) break;
                continue;
            }
            // Bullet's normal points from body1 toward body0.
            Vec3 normal = FromBt(pt.m_normalWorldOnB);
            if (c1->id < c0->id) normal = -normal;
            const Vec3 point = (FromBt(pt.getPositionWorldOnA()) + FromBt(pt.getPositionWorldOnB())) * 0.5f;
            pair.contacts.push_back({point, normal, pt.getDistance()});
            pair.impulse += normal * pt.getAppliedImpulse();
        }
    }

    // The pairs in key order: those that went on keep last step's order, the new ones are sorted and merged in.
    previousToCurrent.assign(contactCount, -1);
    newSlots.clear();
    for (size_t k = 0; k < currentCount; ++k) {
        const int32_t previous = FindSlot(contactTable, contacts, currentContacts[k].key);
        if (previous >= 0) previousToCurrent[static_cast<size_t>(previous)] = static_cast<int32_t>(k);
        else newSlots.push_back(static_cast<uint32_t>(k));
    }
    auto byKey = [this](uint32_t x, uint32_t y) { return currentContacts[x].key < currentContacts[y].key; };
    std::sort(newSlots.begin(), newSlots.end(), byKey);
    currentOrder.clear();
    {
        size_t n = 0;
        for (uint32_t previous : contactOrder) {
            const int32_t k = previousToCurrent[previous];
            if (k < 0) continue;
            while (n < newSlots.size() && byKey(newSlots[n], static_cast<uint32_t>(k)))
                currentOrder.push_back(newSlots[n++]);
            currentOrder.push_back(static_cast<uint32_t>(k));
        }
        while (n < newSlots.size()) currentOrder.push_back(newSlots[n++]);
    }

    // Enter, stay and exit in the order of the pairs' instance ids, so runs repeat exactly.
    // At most one event per pair, or two for a pair that changed kind, which also takes its previous entry.
    if (contactEvents.size() < contactCount + currentCount) contactEvents.resize(contactCount + currentCount);
    size_t eventCount = 0;
    auto push = [&](bool fromPrevious, size_t index, ContactPhase phase) {
        contactEvents[eventCount++] = {fromPrevious, index, phase};
    };
    size_t prev = 0;
    size_t cur = 0;
    while (prev < contactCount || cur < currentCount) {
        ContactPair* before = prev < contactCount ? &contacts[contactOrder[prev]] : nullptr;
        ContactPair* now = cur < currentCount ? &currentContacts[currentOrder[cur]] : nullptr;
        if (!now || (before && before->key < now->key)) {
            push(true, contactOrder[prev], ContactPhase::Exit);
            ++prev;
        } else if (!before || now->key < before->key) {
            TakeHandles(*now, nullptr);
            push(false, currentOrder[cur], ContactPhase::Enter);
            ++cur;
        } else {
            if (before->trigger == now->trigger) {
                TakeHandles(*now, before);
                push(false, currentOrder[cur], ContactPhase::Stay);
            } else {
                TakeHandles(*now, nullptr);
                push(true, contactOrder[prev], ContactPhase::Exit);
                push(false, currentOrder[cur], ContactPhase::Enter);
            }
            ++prev;
            ++cur;
        }
    }
    // The previous pairs stay alive (in the scratch) while their exits are delivered.
    std::swap(contacts, currentContacts);
    std::swap(contactCount, currentCount);
    std::swap(contactOrder, currentOrder);
    std::swap(contactTable, pairTable);
    for (size_t i = 0; i < eventCount; ++i) contactChanges += contactEvents[i].phase != ContactPhase::Stay ? 1 : 0;
    for (size_t i = 0; i < eventCount; ++i) {
        const ContactEvent& e = contactEvents[i];
        DeliverPair(e.fromPrevious ? currentContacts[e.index] : contacts[e.index], e.phase);
    }
    // Released pairs must not keep their objects' handles beyond the step.
    for (size_t i = 0; i < currentCount; ++i) {
        ContactPair& old = currentContacts[i];
        old.a = nullptr;
        old.b = nullptr;
        old.bodyA = nullptr;
        old.bodyB = nullptr;
    }
}

namespace {

Vec3 VelocityOf(const Ref<Rigidbody>& body) { return body ? body->Velocity() : Vec3{}; }

Component::Callback CallbackOf(bool trigger, ContactPhase phase) {
    switch (phase) {
        case ContactPhase::Enter: return trigger ? Component::kTriggerEnter : Component::kCollisionEnter;
        case ContactPhase::Stay: return trigger ? Component::kTriggerStay : Component::kCollisionStay;
        default: return trigger ? Component::kTriggerExit : Component::kCollisionExit;
    }
}

}  // namespace

void PhysicsWorld::Impl::Deliver(SceneObject& receiver, Collider& other, const Collision* record, bool trigger,
                                 ContactPhase phase) {
    const Component::Callback callback = CallbackOf(trigger, phase);
    bool anyHandles = false;
    for (const auto& comp : receiver.Components()) anyHandles = anyHandles || comp->Handles(callback);
    if (!anyHandles) return;
    if (deliveryDepth == deliveryTargets.size()) deliveryTargets.emplace_back();
    std::vector<Ref<Component>>& targets = deliveryTargets[deliveryDepth];
    struct Depth {
        size_t& depth;
        ~Depth() { --depth; }
    } depth{++deliveryDepth};
    targets.clear();
    for (const auto& comp : receiver.Components())
        if (comp->Handles(callback)) targets.emplace_back(comp.get());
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
    targets.clear();
}

namespace {

bool AnyHandles(const SceneObject& receiver, Component::Callback callback) {
    for (const auto& comp : receiver.Components())
        if (comp->Handles(callback)) return true;
    return false;
}

/// Whether a component on the collider's object, or on its rigid body's object, takes `callback`.
bool SideListens(const Ref<Collider>& collider, const Ref<Rigidbody>& body, Component::Callback callback) {
    const Collider* c = collider.Get();
    if (!c) return false;
    if (AnyHandles(c->Owner(), callback)) return true;
    const Rigidbody* r = body.Get();
    return r && &r->Owner() != &c->Owner() && AnyHandles(r->Owner(), callback);
}

}  // namespace

void PhysicsWorld::Impl::DeliverPair(ContactPair& pair, ContactPhase phase) {
    // Most trigger pairs that go on have no listener for it: spare them the records and handles.
    if (pair.trigger) {
        const bool stay = phase == ContactPhase::Stay;
        if (stay && pair.quietStayVersion == SceneObject::StructureVersion()) return;
        const Component::Callback callback = CallbackOf(true, phase);
        if (!SideListens(pair.a, pair.bodyA, callback) && !SideListens(pair.b, pair.bodyB, callback)) {
            if (stay) pair.quietStayVersion = SceneObject::StructureVersion();
            return;
        }
    }
    for (int side = 0; side < 2; ++side) {
        Collider* self = side == 0 ? pair.a.Get() : pair.b.Get();
        Collider* other = side == 0 ? pair.b.Get() : pair.a.Get();
        if (!self || !other) return;  // a freed party: nothing more is said about this pair
        const Ref<Rigidbody>& selfBody = side == 0 ? pair.bodyA : pair.bodyB;
        const Ref<Rigidbody>& otherBody = side == 0 ? pair.bodyB : pair.bodyA;

        Collision& record = deliveryRecord;
        record.contacts.clear();
        record.contacts.reserve(pair.contacts.capacity());
        record.impulse = Vec3{};
        record.relativeVelocity = Vec3{};
        record.rigidbody = nullptr;
        record.collider = nullptr;
        record.sceneObject = nullptr;
        record.thisCollider = nullptr;
        if (!pair.trigger) {
            record.rigidbody = otherBody;
            record.collider = other;
            record.sceneObject = otherBody ? &otherBody->Owner() : &other->Owner();
            record.thisCollider = self;
            if (phase != ContactPhase::Exit) {
                record.contacts.assign(pair.contacts.begin(), pair.contacts.end());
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
