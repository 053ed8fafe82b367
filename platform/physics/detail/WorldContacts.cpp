// PhysicsWorld::Impl: which pairs may meet, and the enter/stay/exit callbacks of the pairs that touch.
#include <algorithm>
#include <cstdint>

#include "platform/core/Scene.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/WheelCollider.h"
#include "platform/physics/detail/BulletWorld.h"
#include "platform/physics/detail/RestingPairDispatcher.h"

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

inline Rigidbody* BodyOf(const ColliderProxy& c) { return c.body ? c.body->body : nullptr; }

/// A manifold's tag for the pair in `slot`: slot and generation, 0 being no tag.
inline uint64_t TagFor(uint32_t slot, const ContactPair& pair) {
    return (static_cast<uint64_t>(pair.generation) << 32) | (static_cast<uint64_t>(slot) + 1);
}

/// Gives `pair` the handles of its colliders and bodies, keeping those it holds when they are the same.
void TakeHandles(ContactPair& pair, bool keep) {
    Collider* a = pair.proxyA->collider;
    Collider* b = pair.proxyB->collider;
    Rigidbody* bodyA = BodyOf(*pair.proxyA);
    Rigidbody* bodyB = BodyOf(*pair.proxyB);
    // The pair goes on: its handles stay, at no cost in reference counting.
    if (keep && pair.a.Get() == a && pair.b.Get() == b && pair.bodyA.Get() == bodyA && pair.bodyB.Get() == bodyB)
        return;
    pair.quietStayVersion = 0;
    pair.a = a;
    pair.b = b;
    pair.bodyA = bodyA;
    pair.bodyB = bodyB;
}

void DropHandles(ContactPair& pair) {
    pair.a = nullptr;
    pair.b = nullptr;
    pair.bodyA = nullptr;
    pair.bodyB = nullptr;
}

/// Puts `slot` (holding `key`) into an open-addressing `table` that has room.
void EnterSlot(std::vector<int32_t>& table, const std::pair<uint64_t, uint64_t>& key, uint32_t slot) {
    const size_t mask = table.size() - 1;
    size_t probe = HashOf(key) & mask;
    while (table[probe] >= 0) probe = (probe + 1) & mask;
    table[probe] = static_cast<int32_t>(slot);
}

/// Takes `key` out of `table`, moving back the entries after it that probed past its place.
void EraseKey(std::vector<int32_t>& table, const std::vector<ContactPair>& pairs,
              const std::pair<uint64_t, uint64_t>& key) {
    const size_t mask = table.size() - 1;
    size_t hole = HashOf(key) & mask;
    while (table[hole] >= 0 && pairs[static_cast<size_t>(table[hole])].key != key) hole = (hole + 1) & mask;
    if (table[hole] < 0) return;
    for (size_t next = (hole + 1) & mask; table[next] >= 0; next = (next + 1) & mask) {
        const size_t home = HashOf(pairs[static_cast<size_t>(table[next])].key) & mask;
        // The entry may fill the hole when its home is not within (hole, next], cyclically.
        const bool between = hole < next ? (home > hole && home <= next) : (home > hole || home <= next);
        if (between) continue;
        table[hole] = table[next];
        hole = next;
    }
    table[hole] = -1;
}

}  // namespace

void PhysicsWorld::Impl::RaiseContacts() {
    // Slots and the table start with room for a busy scene's pairs, so that new pairs rarely grow them mid-race.
    while (contacts.size() < kPairsReserved) {
        contacts.emplace_back();
        contacts.back().contacts.reserve(kPointsPerPair);
        freeContactSlots.push_back(static_cast<uint32_t>(contacts.size() - 1));
    }
    if (contactTable.empty()) contactTable.assign(256, -1);
    const uint64_t step = ++contactStep;
    newSlots.clear();
    kindExitCount = 0;
    size_t foundAgain = 0;  // pairs of the last step found touching again
    const float offset = owner.settings_.contactOffset;

    // The first sight of a pair at this step: fills in what it is now.
    auto refresh = [&](uint32_t slot, ColliderProxy* a, ColliderProxy* b) {
        ContactPair& pair = contacts[slot];
        const bool trigger = a->trigger || b->trigger;
        pair.foundStep = step;
        pair.kindExit = -1;
        pair.proxyA = a;
        pair.proxyB = b;
        if (pair.touching) {
            ++foundAgain;
            if (pair.trigger != trigger) {
                // Switched kind: last step's record goes to the scratch for its exit, the pair enters anew.
                if (kindExitCount == kindExits.size()) kindExits.emplace_back();
                ContactPair& old = kindExits[kindExitCount];
                old.key = pair.key;
                old.trigger = pair.trigger;
                std::swap(old.a, pair.a);
                std::swap(old.b, pair.b);
                std::swap(old.bodyA, pair.bodyA);
                std::swap(old.bodyB, pair.bodyB);
                pair.kindExit = static_cast<int32_t>(kindExitCount++);
                TakeHandles(pair, false);
            } else {
                TakeHandles(pair, true);
            }
        } else {
            newSlots.push_back(slot);
            TakeHandles(pair, false);
        }
        const Vec3 va = a->body ? a->body->velocityBeforeStep : Vec3{};
        const Vec3 vb = b->body ? b->body->velocityBeforeStep : Vec3{};
        pair.relativeVelocity = vb - va;
        pair.trigger = trigger;
        pair.contacts.clear();
        pair.impulse = Vec3{};
    };
    // The slot of the pair of `a` and `b` (a has the lower id), made on first sight.
    auto slotOf = [&](ColliderProxy* a, ColliderProxy* b) -> uint32_t {
        const std::pair<uint64_t, uint64_t> key{a->id, b->id};
        size_t mask = contactTable.size() - 1;
        for (size_t probe = HashOf(key) & mask; contactTable[probe] >= 0; probe = (probe + 1) & mask) {
            const auto slot = static_cast<uint32_t>(contactTable[probe]);
            if (contacts[slot].key != key) continue;
            if (contacts[slot].foundStep != step) refresh(slot, a, b);
            return slot;
        }
        if (4 * (contactsInUse + 1) > contactTable.size()) {
            // Too full: grow and re-enter the pairs held (rare; the table keeps its size afterwards).
            contactTable.assign(contactTable.size() * 2, -1);
            for (size_t s = 0; s < contacts.size(); ++s)
                if (contacts[s].inUse) EnterSlot(contactTable, contacts[s].key, static_cast<uint32_t>(s));
        }
        if (freeContactSlots.empty()) {
            contacts.emplace_back();
            contacts.back().contacts.reserve(kPointsPerPair);
            freeContactSlots.push_back(static_cast<uint32_t>(contacts.size() - 1));
        }
        const uint32_t slot = freeContactSlots.back();
        freeContactSlots.pop_back();
        ContactPair& pair = contacts[slot];
        pair.key = key;
        pair.inUse = true;
        pair.touching = false;
        ++contactsInUse;
        EnterSlot(contactTable, key, slot);
        refresh(slot, a, b);
        return slot;
    };

    auto& manifolds = static_cast<detail::RestingPairDispatcher&>(*dispatcher);
    const int manifoldCount = manifolds.getNumManifolds();
    // A tag is kept with a manifold while its two objects stay in the world as they are: any change to a
    // collider's kind, layer, body or shape takes its object out and so ends its manifolds. Only the layer
    // matrix and the points can change what such a manifold says about its pair.
    const bool tagsHold = contactMatrixRevision == owner.matrix_.Revision() &&
                          manifolds.TaggedCount() == static_cast<size_t>(manifoldCount);
    contactMatrixRevision = owner.matrix_.Revision();
    for (int i = 0; i < manifoldCount; ++i) {
        btPersistentManifold* m = manifolds.getManifoldByIndexInternal(i);
        // Without points a manifold says nothing, whatever its objects (many pairs of boxes near the ground).
        if (m->getNumContacts() == 0) continue;
        uint64_t* tag =
            manifolds.TaggedCount() == static_cast<size_t>(manifoldCount) ? &manifolds.TagOf(i, m) : nullptr;
        if (tagsHold && *tag != 0) {
            // The trigger pair this manifold gave at an earlier step, the slot still holding it: the same pair,
            // with the same handles, if a point still touches (a trigger pair reports no points).
            const auto slot = static_cast<uint32_t>(*tag & 0xffffffffu) - 1;
            ContactPair& pair = contacts[slot];
            if (TagFor(slot, pair) == *tag && pair.inUse && pair.touching && pair.trigger && pair.foundStep != step) {
                bool touches = false;
                for (int p = 0; p < m->getNumContacts() && !touches; ++p)
                    touches = m->getContactPoint(p).getDistance() <= offset;
                if (!touches) continue;
                pair.foundStep = step;
                pair.kindExit = -1;
                ++foundAgain;
                continue;
            }
        }
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        // Between two collision objects of ours every point belongs to the same two colliders.
        const bool onePair =
            o0->getUserIndex() == detail::kColliderObject && o1->getUserIndex() == detail::kColliderObject;
        ColliderProxy* pairC0 = onePair ? static_cast<ColliderProxy*>(o0->getUserPointer()) : nullptr;
        ColliderProxy* pairC1 = onePair ? static_cast<ColliderProxy*>(o1->getUserPointer()) : nullptr;
        if (onePair && (pairC0 == pairC1 || !CollidersMayMeet(*pairC0, *pairC1))) continue;
        int32_t lastSlot = -1;
        ColliderProxy* lastC0 = nullptr;
        ColliderProxy* lastC1 = nullptr;
        for (int p = 0; p < m->getNumContacts(); ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            if (pt.getDistance() > offset) continue;
            ColliderProxy* c0 = onePair ? pairC0 : ColliderOf(o0, pt.m_index0);
            ColliderProxy* c1 = onePair ? pairC1 : ColliderOf(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            // Points of one manifold belong to one pair; look further only when the pair changes.
            if (lastSlot < 0 || c0 != lastC0 || c1 != lastC1) {
                if (!onePair && !CollidersMayMeet(*c0, *c1)) continue;
                lastC0 = c0;
                lastC1 = c1;
                lastSlot = static_cast<int32_t>(c1->id < c0->id ? slotOf(c1, c0) : slotOf(c0, c1));
                if (onePair && tag) {
                    const auto slot = static_cast<uint32_t>(lastSlot);
                    *tag = contacts[slot].trigger ? TagFor(slot, contacts[slot]) : 0;
                }
            }
            ContactPair& pair = contacts[static_cast<size_t>(lastSlot)];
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

    // Enter, stay and exit in the order of the pairs' instance ids, so runs repeat exactly.
    if (foundAgain == contactOrder.size() && newSlots.empty() && kindExitCount == 0) {
        // The same pairs as last step, all of the same kind: each stays, and the list by key holds.
        for (size_t k = 0; k < contactOrder.size(); ++k) {
            ContactPair& pair = contacts[contactOrder[k]];
            // As DeliverPair's own first look, asked here to spare the call for the many quiet trigger pairs.
            if (pair.trigger && pair.quietStayVersion == SceneObject::StructureVersion()) continue;
            DeliverPair(pair, ContactPhase::Stay);
        }
        return;
    }
    // The pairs that went on keep last step's order, the new ones are sorted and merged in.
    auto byKey = [this](uint32_t x, uint32_t y) { return contacts[x].key < contacts[y].key; };
    std::sort(newSlots.begin(), newSlots.end(), byKey);
    // At most one event per pair, or two for a pair that changed kind.
    if (contactEvents.size() < contactOrder.size() + kindExitCount + newSlots.size())
        contactEvents.resize(contactOrder.size() + kindExitCount + newSlots.size());
    size_t eventCount = 0;
    auto push = [&](bool fromKindExits, size_t index, ContactPhase phase) {
        contactEvents[eventCount++] = {fromKindExits, index, phase};
        if (phase != ContactPhase::Stay) ++contactChanges;
    };
    nextOrder.clear();
    endedSlots.clear();
    size_t n = 0;
    for (uint32_t slot : contactOrder) {
        ContactPair& pair = contacts[slot];
        for (; n < newSlots.size() && byKey(newSlots[n], slot); ++n) {
            nextOrder.push_back(newSlots[n]);
            push(false, newSlots[n], ContactPhase::Enter);
        }
        if (pair.foundStep != step) {
            endedSlots.push_back(slot);
            push(false, slot, ContactPhase::Exit);
            continue;
        }
        nextOrder.push_back(slot);
        if (pair.kindExit >= 0) {
            push(true, static_cast<size_t>(pair.kindExit), ContactPhase::Exit);
            push(false, slot, ContactPhase::Enter);
        } else {
            push(false, slot, ContactPhase::Stay);
        }
    }
    for (; n < newSlots.size(); ++n) {
        nextOrder.push_back(newSlots[n]);
        push(false, newSlots[n], ContactPhase::Enter);
    }
    for (uint32_t slot : newSlots) contacts[slot].touching = true;
    for (uint32_t slot : endedSlots) contacts[slot].touching = false;
    std::swap(contactOrder, nextOrder);
    contactCount = contactOrder.size();
    // Ended pairs keep their slots, and the old kinds their records, while their exits are delivered.
    for (size_t i = 0; i < eventCount; ++i) {
        const ContactEvent& e = contactEvents[i];
        ContactPair& pair = e.fromKindExits ? kindExits[e.index] : contacts[e.index];
        // DeliverPair's own first look, as in the steady step above.
        if (e.phase == ContactPhase::Stay && pair.trigger && pair.quietStayVersion == SceneObject::StructureVersion())
            continue;
        DeliverPair(pair, e.phase);
    }
    // Released pairs must not keep their objects' handles beyond the step.
    for (uint32_t slot : endedSlots) {
        ContactPair& pair = contacts[slot];
        DropHandles(pair);
        EraseKey(contactTable, contacts, pair.key);
        pair.inUse = false;
        ++pair.generation;  // tags naming the slot for this pair no longer hold
        --contactsInUse;
        freeContactSlots.push_back(slot);
    }
    for (size_t i = 0; i < kindExitCount; ++i) DropHandles(kindExits[i]);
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
