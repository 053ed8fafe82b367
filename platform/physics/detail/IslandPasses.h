#pragma once
// Internal to platform/physics: Bullet's simulation-island passes, visiting only the objects and manifolds they
// can change.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <vector>

namespace platform::detail {

/// Bullet's collision dispatcher, which also keeps the manifolds that may touch a body that is neither static nor
/// kinematic, and while island building runs shows only those, in Bullet's order. A manifold between two static or
/// kinematic objects is one island building leaves alone: it wakes nobody and needs no response.
class IslandDispatcher : public btCollisionDispatcher {
public:
    explicit IslandDispatcher(btCollisionConfiguration* configuration);

    btPersistentManifold* getNewManifold(const btCollisionObject* b0, const btCollisionObject* b1) override;
    void releaseManifold(btPersistentManifold* manifold) override;
    [[nodiscard]] int getNumManifolds() const override;
    btPersistentManifold* getManifoldByIndexInternal(int index) override;
    btPersistentManifold** getInternalManifoldPointer() override;

    /// From now on the manifold list is the island view: those touching a moving body, in their order.
    void BeginIslandView();
    /// The full manifold list again.
    void EndIslandView();
    /// The island view's manifolds, as the last BeginIslandView made it.
    [[nodiscard]] const std::vector<btPersistentManifold*>& IslandView() const { return view_; }

private:
    /// Every manifold made between objects of which one is a rigid body (its mass may change) or moves.
    std::vector<btPersistentManifold*> kept_;
    std::vector<btPersistentManifold*> view_;
    size_t work_ = 0;     ///< list entries looked at by releases since the last view
    bool stale_ = false;  ///< the kept list was given up for a walk over every manifold at the next view
    bool viewing_ = false;
};

/// Bullet's dynamics world whose island passes leave every structure as Bullet's own passes would (island tags,
/// companion ids, hit fractions, activation states, the union-find, the island manifold list, the solver's input)
/// while visiting only what those passes can change. A static or kinematic object ends each pass with island tag
/// -1, companion id -2 and hit fraction 1; once it has, nothing but the solver (a kinematic rigid body it took in)
/// or a new entry into the world changes those, so it is visited after those only. Every other object, and every
/// rigid body that is not kinematic (a change of mass may make it static or not), is visited at each pass.
/// An object that is not a rigid body must keep its static and kinematic flags while it is in the world. Without
/// split islands the solver takes in every manifold, and each pass is Bullet's own.
class IslandWorld : public btDiscreteDynamicsWorld {
public:
    IslandWorld(IslandDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                btCollisionConfiguration* configuration);

    void addCollisionObject(btCollisionObject* o, int group, int mask) override;
    void addRigidBody(btRigidBody* body) override;
    void addRigidBody(btRigidBody* body, int group, int mask) override;
    void removeRigidBody(btRigidBody* body) override;
    void removeCollisionObject(btCollisionObject* o) override;

    /// How many objects the last island pass visited.
    [[nodiscard]] int IslandVisits() const { return lastVisits_; }

protected:
    void calculateSimulationIslands() override;
    void solveConstraints(btContactSolverInfo& info) override;

private:
    /// Takes in the objects Bullet appended to its list since the last look.
    void TakeAdded();
    /// Forgets `o`, which left the world from `index`, where the last object has moved.
    void TakeRemoved(btCollisionObject* o, int index);
    /// Bullet's union of islands over the overlapping pairs of two objects that merge islands, in the pair order.
    void FindUnions();

    IslandDispatcher& dispatcher_;
    std::vector<btCollisionObject*> always_;  ///< visited at every pass, in world order
    std::vector<btCollisionObject*> once_;    ///< static or kinematic, visited at the next pass only
    std::vector<btCollisionObject*> merging_;
    std::vector<const btBroadphasePair*> pairs_;
    int known_ = 0;          ///< how many of Bullet's objects the lists have taken in
    size_t work_ = 0;        ///< list entries looked at by removals since the last pass
    bool stale_ = false;     ///< the lists were given up for a walk over every object at the next pass
    bool fullNext_ = false;  ///< the next pass is Bullet's own, over every object
    int lastVisits_ = 0;
};

}  // namespace platform::detail
