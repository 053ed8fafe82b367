#include "platform/physics/detail/IslandPasses.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <algorithm>

namespace platform::detail {

namespace {

/// True for an object whose island fields each pass may change: one that moves, or a rigid body that is not
/// kinematic (a change of its mass may make it static or not while it stays in the world).
bool VisitedAlways(const btCollisionObject& o) {
    if (btRigidBody::upcast(&o)) return !o.isKinematicObject();
    return !o.isStaticOrKinematicObject();
}

/// A kinematic rigid body, which the solver gives a companion id when it takes it in.
bool SolverMayTouch(const btCollisionObject& o) { return btRigidBody::upcast(&o) && o.isKinematicObject(); }

template <typename T>
void EraseFirst(std::vector<T*>& list, const T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// IslandDispatcher.

IslandDispatcher::IslandDispatcher(btCollisionConfiguration* configuration) : btCollisionDispatcher(configuration) {}

btPersistentManifold* IslandDispatcher::getNewManifold(const btCollisionObject* b0, const btCollisionObject* b1) {
    btPersistentManifold* manifold = btCollisionDispatcher::getNewManifold(b0, b1);
    if (!stale_ && (VisitedAlways(*b0) || VisitedAlways(*b1))) kept_.push_back(manifold);
    return manifold;
}

void IslandDispatcher::releaseManifold(btPersistentManifold* manifold) {
    if (!stale_) {
        // Many releases between two views (a world taken down) cost more than one walk over every manifold.
        work_ += kept_.size() + view_.size();
        if (work_ > static_cast<size_t>(btCollisionDispatcher::getNumManifolds())) {
            stale_ = true;
            kept_.clear();
            view_.clear();
        }
        EraseFirst(kept_, manifold);
        EraseFirst(view_, manifold);
    }
    btCollisionDispatcher::releaseManifold(manifold);
}

int IslandDispatcher::getNumManifolds() const {
    return viewing_ ? static_cast<int>(view_.size()) : btCollisionDispatcher::getNumManifolds();
}

btPersistentManifold* IslandDispatcher::getManifoldByIndexInternal(int index) {
    return viewing_ ? view_[static_cast<size_t>(index)] : btCollisionDispatcher::getManifoldByIndexInternal(index);
}

btPersistentManifold** IslandDispatcher::getInternalManifoldPointer() {
    if (!viewing_) return btCollisionDispatcher::getInternalManifoldPointer();
    return view_.empty() ? nullptr : view_.data();
}

void IslandDispatcher::BeginIslandView() {
    work_ = 0;
    if (stale_) {
        stale_ = false;
        btPersistentManifold** all = btCollisionDispatcher::getInternalManifoldPointer();
        for (int i = 0; i < btCollisionDispatcher::getNumManifolds(); ++i)
            if (VisitedAlways(*all[i]->getBody0()) || VisitedAlways(*all[i]->getBody1())) kept_.push_back(all[i]);
    }
    view_.clear();
    for (btPersistentManifold* m : kept_) {
        const auto* o0 = static_cast<const btCollisionObject*>(m->getBody0());
        const auto* o1 = static_cast<const btCollisionObject*>(m->getBody1());
        if (!o0->isStaticOrKinematicObject() || !o1->isStaticOrKinematicObject()) view_.push_back(m);
    }
    // Bullet keeps each manifold's place in its list in m_index1a.
    std::sort(view_.begin(), view_.end(),
              [](const btPersistentManifold* a, const btPersistentManifold* b) { return a->m_index1a < b->m_index1a; });
    viewing_ = true;
}

void IslandDispatcher::EndIslandView() { viewing_ = false; }

// ---------------------------------------------------------------------------------------------------------------
// IslandWorld.

IslandWorld::IslandWorld(IslandDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                         btCollisionConfiguration* configuration)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration), dispatcher_(*dispatcher) {}

void IslandWorld::addCollisionObject(btCollisionObject* o, int group, int mask) {
    btDiscreteDynamicsWorld::addCollisionObject(o, group, mask);
    TakeAdded();
}

void IslandWorld::addRigidBody(btRigidBody* body) {
    btDiscreteDynamicsWorld::addRigidBody(body);
    TakeAdded();
}

void IslandWorld::addRigidBody(btRigidBody* body, int group, int mask) {
    btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
    TakeAdded();
}

void IslandWorld::removeRigidBody(btRigidBody* body) {
    const int index = body->getWorldArrayIndex();
    btDiscreteDynamicsWorld::removeRigidBody(body);
    TakeRemoved(body, index);
}

void IslandWorld::removeCollisionObject(btCollisionObject* o) {
    const int index = o->getWorldArrayIndex();
    btDiscreteDynamicsWorld::removeCollisionObject(o);
    TakeRemoved(o, index);
}

void IslandWorld::TakeAdded() {
    if (stale_) known_ = m_collisionObjects.size();
    // Bullet appends; a nested call (a body's add goes through the object's) has taken them in already.
    for (; known_ < m_collisionObjects.size(); ++known_) {
        btCollisionObject* o = m_collisionObjects[known_];
        (VisitedAlways(*o) ? always_ : once_).push_back(o);
    }
}

void IslandWorld::TakeRemoved(btCollisionObject* o, int index) {
    if (known_ == m_collisionObjects.size()) return;  // a nested call has seen this removal
    known_ = m_collisionObjects.size();
    if (stale_) return;
    // Many removals between two passes (a world taken down) cost more than one walk over every object.
    work_ += 2 * always_.size() + once_.size();
    if (work_ > static_cast<size_t>(m_collisionObjects.size())) {
        stale_ = true;
        always_.clear();
        once_.clear();
        return;
    }
    EraseFirst(always_, o);
    std::erase(once_, o);  // a body the solver took in more than once is there more than once
    // Bullet fills the hole with its last object, which may move ahead of others in world order.
    if (index >= 0 && index < m_collisionObjects.size() && VisitedAlways(*m_collisionObjects[index]))
        std::sort(always_.begin(), always_.end(), [](const btCollisionObject* a, const btCollisionObject* b) {
            return a->getWorldArrayIndex() < b->getWorldArrayIndex();
        });
}

void IslandWorld::calculateSimulationIslands() {
    btSimulationIslandManager& islands = *getSimulationIslandManager();
    work_ = 0;
    if (stale_) {
        // Which objects were settled is lost with the lists: Bullet's own pass settles them all again.
        stale_ = false;
        for (int i = 0; i < m_collisionObjects.size(); i++)
            if (VisitedAlways(*m_collisionObjects[i])) always_.push_back(m_collisionObjects[i]);
        fullNext_ = true;
    }
    if (fullNext_ || !islands.getSplitIslands()) {
        // Unsplit, the solver takes in every manifold: settled objects are only known after Bullet's own pass.
        fullNext_ = !islands.getSplitIslands();
        once_.clear();
        btDiscreteDynamicsWorld::calculateSimulationIslands();
        lastVisits_ = m_collisionObjects.size();
        return;
    }
    // Bullet's activation pass: moving objects are numbered in world order, all get companion -1, fraction 1.
    int count = 0;
    for (btCollisionObject* o : always_) {
        if (!o->isStaticOrKinematicObject()) o->setIslandTag(count++);
        o->setCompanionId(-1);
        o->setHitFraction(1);
    }
    for (btCollisionObject* o : once_) o->setHitFraction(1);
    islands.initUnionFind(count);
    FindUnions();
    btUnionFind& unionFind = islands.getUnionFind();
    // Bullet's merges over speculative contacts and enabled constraints between two moving bodies.
    for (int i = 0; i < m_predictiveManifolds.size(); i++) {
        const btPersistentManifold* m = m_predictiveManifolds[i];
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        if (o0 && !o0->isStaticOrKinematicObject() && o1 && !o1->isStaticOrKinematicObject())
            unionFind.unite(o0->getIslandTag(), o1->getIslandTag());
    }
    for (int i = 0; i < m_constraints.size(); i++) {
        const btTypedConstraint* c = m_constraints[i];
        if (!c->isEnabled()) continue;
        const btRigidBody& o0 = c->getRigidBodyA();
        const btRigidBody& o1 = c->getRigidBodyB();
        if (!o0.isStaticOrKinematicObject() && !o1.isStaticOrKinematicObject())
            unionFind.unite(o0.getIslandTag(), o1.getIslandTag());
    }
    // Bullet's store pass: each moving object takes its island and notes its world index in the union-find.
    int index = 0;
    for (btCollisionObject* o : always_) {
        if (o->isStaticOrKinematicObject()) {
            o->setIslandTag(-1);
            o->setCompanionId(-2);
            continue;
        }
        o->setIslandTag(unionFind.find(index));
        unionFind.getElement(index).m_sz = o->getWorldArrayIndex();
        o->setCompanionId(-1);
        index++;
    }
    for (btCollisionObject* o : once_) {
        o->setIslandTag(-1);
        o->setCompanionId(-2);
    }
    lastVisits_ = static_cast<int>(always_.size() + once_.size());
    once_.clear();
}

void IslandWorld::FindUnions() {
    btUnionFind& unionFind = getSimulationIslandManager()->getUnionFind();
    btOverlappingPairCache& cache = *getPairCache();
    merging_.clear();
    for (btCollisionObject* o : always_)
        if (o->mergesSimulationIslands()) merging_.push_back(o);
    const size_t n = merging_.size();
    const int pairCount = cache.getNumOverlappingPairs();
    if (n * (n - 1) / 2 > static_cast<size_t>(pairCount)) {
        // Fewer pairs than pairs of merging objects: Bullet's own walk is the shorter.
        const btBroadphasePair* pair = cache.getOverlappingPairArrayPtr();
        for (int i = 0; i < pairCount; i++) {
            const auto* o0 = static_cast<const btCollisionObject*>(pair[i].m_pProxy0->m_clientObject);
            const auto* o1 = static_cast<const btCollisionObject*>(pair[i].m_pProxy1->m_clientObject);
            if (o0 && o0->mergesSimulationIslands() && o1 && o1->mergesSimulationIslands())
                unionFind.unite(o0->getIslandTag(), o1->getIslandTag());
        }
        return;
    }
    // Only pairs of two merging objects unite; the union's roots depend on their order in the pair array and
    // on the order of the two proxies in each.
    pairs_.clear();
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j)
            if (const btBroadphasePair* p =
                    cache.findPair(merging_[i]->getBroadphaseHandle(), merging_[j]->getBroadphaseHandle()))
                pairs_.push_back(p);
    std::sort(pairs_.begin(), pairs_.end());
    for (const btBroadphasePair* p : pairs_) {
        const auto* o0 = static_cast<const btCollisionObject*>(p->m_pProxy0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(p->m_pProxy1->m_clientObject);
        unionFind.unite(o0->getIslandTag(), o1->getIslandTag());
    }
}

void IslandWorld::solveConstraints(btContactSolverInfo& info) {
    // Island building reads the dispatcher's manifolds; the solver sees what it builds from them.
    const bool view = getSimulationIslandManager()->getSplitIslands();
    if (view) dispatcher_.BeginIslandView();
    btDiscreteDynamicsWorld::solveConstraints(info);
    if (!view) {
        fullNext_ = true;
        return;
    }
    dispatcher_.EndIslandView();
    // A kinematic rigid body the solver took in leaves it with another companion id: the next pass looks again.
    for (const btPersistentManifold* m : dispatcher_.IslandView())
        for (const btCollisionObject* o : {m->getBody0(), m->getBody1()})
            if (SolverMayTouch(*o)) once_.push_back(const_cast<btCollisionObject*>(o));
    for (int i = 0; i < m_constraints.size(); i++)
        for (btRigidBody* o : {&m_constraints[i]->getRigidBodyA(), &m_constraints[i]->getRigidBodyB()})
            if (SolverMayTouch(*o)) once_.push_back(o);
}

}  // namespace platform::detail
