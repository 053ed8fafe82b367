// The island passes that visit only what can change, against Bullet's full passes: two worlds built and stepped
// alike, one of each kind, must agree on every field the passes write and on everything the solver is handed.
#include "platform/physics/detail/IslandPasses.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using platform::detail::IslandDispatcher;
using platform::detail::IslandWorld;

namespace {

/// Bullet's solver, noting what each call is handed: bodies by world index, manifolds by their bodies and points.
class RecordingSolver final : public btSequentialImpulseConstraintSolver {
public:
    btScalar solveGroup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds, int numManifolds,
                        btTypedConstraint** constraints, int numConstraints, const btContactSolverInfo& info,
                        btIDebugDraw* debugDrawer, btDispatcher* dispatcher) override {
        std::string& line = calls.emplace_back("bodies");
        for (int i = 0; i < numBodies; ++i) line += " " + std::to_string(bodies[i]->getWorldArrayIndex());
        line += " manifolds";
        for (int i = 0; i < numManifolds; ++i)
            line += " " + std::to_string(manifolds[i]->getBody0()->getWorldArrayIndex()) + "-" +
                    std::to_string(manifolds[i]->getBody1()->getWorldArrayIndex()) + "x" +
                    std::to_string(manifolds[i]->getNumContacts());
        line += " constraints " + std::to_string(numConstraints);
        return btSequentialImpulseConstraintSolver::solveGroup(bodies, numBodies, manifolds, numManifolds, constraints,
                                                               numConstraints, info, debugDrawer, dispatcher);
    }
    std::vector<std::string> calls;
};

/// One scene in a world with Bullet's full island passes or with ours; objects are kept in the order made.
struct Twin {
    explicit Twin(bool ours, bool splitIslands) {
        if (ours) {
            islandDispatcher = new IslandDispatcher(&configuration);
            dispatcher.reset(islandDispatcher);
            world = std::make_unique<IslandWorld>(islandDispatcher, &broadphase, &solver, &configuration);
        } else {
            dispatcher = std::make_unique<btCollisionDispatcher>(&configuration);
            world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), &broadphase, &solver, &configuration);
        }
        world->setGravity({0, -9.81f, 0});
        world->getSimulationIslandManager()->setSplitIslands(splitIslands);
    }
    ~Twin() {
        for (int i = world->getNumCollisionObjects() - 1; i >= 0; --i)
            world->removeCollisionObject(world->getCollisionObjectArray()[i]);
    }

    btBoxShape& Box(btVector3 half) { return static_cast<btBoxShape&>(*shapes.emplace_back(new btBoxShape(half))); }

    /// A collider of the engine's kinds: static, or kinematic (a trigger on a body), never a rigid body.
    btCollisionObject& Collider(btVector3 at, btVector3 half, bool kinematic, bool trigger) {
        auto& o = *objects.emplace_back(std::make_unique<btCollisionObject>());
        o.setCollisionShape(&Box(half));
        o.setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        int flags = trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
        flags |= kinematic ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        o.setCollisionFlags(flags);
        o.setActivationState(kinematic ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        world->addCollisionObject(&o, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
        return o;
    }

    /// A rigid box, or with no size a body of no parts; no mass and kinematic makes one that the test moves.
    btRigidBody& Body(btVector3 at, btVector3 half, float mass, bool kinematic = false) {
        btCollisionShape& shape =
            half.isZero() ? *shapes.emplace_back(new btCompoundShape()) : static_cast<btCollisionShape&>(Box(half));
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape.calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &shape, inertia);
        info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), at);
        auto& body = static_cast<btRigidBody&>(*objects.emplace_back(std::make_unique<btRigidBody>(info)));
        if (kinematic) {
            body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            body.setActivationState(DISABLE_DEACTIVATION);
        }
        world->addRigidBody(&body, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
        return body;
    }

    [[nodiscard]] btRigidBody& Made(size_t i) const { return static_cast<btRigidBody&>(*objects[i]); }

    /// Every field the island passes read or write, and what the step made of the bodies.
    [[nodiscard]] std::vector<std::string> Snapshot() {
        std::vector<std::string> lines;
        char text[256];
        const btCollisionObjectArray& all = world->getCollisionObjectArray();
        for (int i = 0; i < all.size(); ++i) {
            const btCollisionObject& o = *all[i];
            const btVector3& p = o.getWorldTransform().getOrigin();
            std::snprintf(text, sizeof text, "object %d: tag %d companion %d fraction %a state %d time %a at %a %a %a",
                          i, o.getIslandTag(), o.getCompanionId(), o.getHitFraction(), o.getActivationState(),
                          o.getDeactivationTime(), p.x(), p.y(), p.z());
            lines.emplace_back(text);
        }
        btUnionFind& unionFind = world->getSimulationIslandManager()->getUnionFind();
        for (int i = 0; i < unionFind.getNumElements(); ++i)
            lines.push_back("union " + std::to_string(i) + ": " + std::to_string(unionFind.getElement(i).m_id) + " " +
                            std::to_string(unionFind.getElement(i).m_sz));
        for (int i = 0; i < dispatcher->getNumManifolds(); ++i) {
            const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
            lines.push_back("manifold " + std::to_string(m->getBody0()->getWorldArrayIndex()) + "-" +
                            std::to_string(m->getBody1()->getWorldArrayIndex()) + "x" +
                            std::to_string(m->getNumContacts()));
        }
        for (std::string& call : solver.calls) lines.push_back("solve " + call);
        solver.calls.clear();
        return lines;
    }

    btDefaultCollisionConfiguration configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    IslandDispatcher* islandDispatcher = nullptr;
    btDbvtBroadphase broadphase;
    RecordingSolver solver;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
};

/// What a scene does at a step, to either twin.
using Script = std::function<void(Twin& twin, int step)>;

/// Ground, rows of resting static boxes and kinematic triggers, a few stacks and loose boxes that fall, touch,
/// sleep and are woken, a kinematic pusher, and objects that leave and join the world and change their mass.
void Level(Twin& t, int step) {
    constexpr float kDt = 1.0f / 60.0f;
    if (step == 0) {
        t.Collider({0, -0.5f, 0}, {60, 0.5f, 60}, false, false);
        for (int i = 0; i < 40; ++i) {
            t.Collider({-40.0f + 2 * i, 0.5f, 30}, {0.5f, 0.5f, 0.5f}, false, false);
            t.Collider({-40.0f + 2 * i, 0.5f, -30}, {0.5f, 0.5f, 0.5f}, true, true);
            if (i % 8 == 0) t.Body({-40.0f + 2 * i, 0.5f, -20}, {0, 0, 0}, 0, true);  // a trigger's empty body
        }
        for (int k = 0; k < 3; ++k) t.Body({0, 0.5f + 1.01f * k, 0}, {0.5f, 0.5f, 0.5f}, 1);  // a stack
        for (int k = 0; k < 5; ++k) t.Body({3.0f + 1.5f * k, 2.0f + k, 5}, {0.5f, 0.5f, 0.5f}, 1);
        // Two side by side, and one made between them that lands on the first later: the pairs that merge their
        // island come in another order than the bodies.
        t.Body({-5, 0.5f, 0}, {0.5f, 0.5f, 0.5f}, 2);
        t.Body({-5, 4, 0}, {0.5f, 0.5f, 0.5f}, 1);
        t.Body({-4, 0.5f, 0}, {0.5f, 0.5f, 0.5f}, 2);
        t.Body({3, 0.5f, 10}, {0.5f, 0.5f, 2}, 0, true);             // the pusher
        t.Collider({10, 0.5f, 8}, {0.5f, 0.5f, 0.5f}, false, true);  // a static trigger the boxes pass
        t.Body({-4.5f, 0.5f, -4}, {1.5f, 0.5f, 1}, 0, true);         // the sweeper, as wide as the three boxes together
        return;
    }
    const size_t stack = 86;  // the first stacked box: after the ground, 40 statics, 40 triggers and 5 bodies
    btRigidBody& pusher = t.Made(stack + 11);
    btRigidBody& sweeper = t.Made(stack + 13);
    if (step >= 100 && step < 180) {
        // The pusher sweeps through the loose boxes.
        btTransform to = pusher.getWorldTransform();
        to.setOrigin(to.getOrigin() + btVector3(0, 0, -6 * kDt));
        pusher.setWorldTransform(to);
        if (step < 176) {
            to = sweeper.getWorldTransform();
            to.setOrigin(to.getOrigin() + btVector3(0, 0, 6 * kDt));
            sweeper.setWorldTransform(to);
        }
    }
    switch (step) {
        case 150:
            t.world->removeRigidBody(&t.Made(stack + 1));  // from the middle of the world's list
            t.world->removeCollisionObject(t.objects[5].get());
            break;
        case 160:
            t.Body({0, 3, 0}, {0.5f, 0.5f, 0.5f}, 1);  // onto the sleeping stack
            t.Collider({20, 0.5f, 20}, {1, 0.5f, 1}, false, false);
            t.Collider({0, 2, 0}, {0.5f, 0.5f, 0.5f}, true, true);
            t.Body({12, 0.5f, 0}, {0.5f, 0.5f, 0.5f}, 0);  // a rigid body without mass: static
            break;
        case 240: {
            btVector3 inertia;
            btRigidBody& made = t.Made(stack + 17);
            made.getCollisionShape()->calculateLocalInertia(1, inertia);
            made.setMassProps(1, inertia);  // in the world, it now moves
            made.activate(true);
            made.setLinearVelocity({0, 4, 0});
            break;
        }
        case 200:
            t.Made(stack + 1).setWorldTransform(btTransform(btQuaternion::getIdentity(), {8, 1, 0}));
            t.world->addRigidBody(&t.Made(stack + 1), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
            t.world->addCollisionObject(t.objects[5].get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
            break;
        case 220:
            t.Made(stack + 3).setMassProps(0, {0, 0, 0});  // a loose box becomes static where it is
            break;
        case 260: {
            btVector3 inertia;
            t.Made(stack + 3).getCollisionShape()->calculateLocalInertia(1, inertia);
            t.Made(stack + 3).setMassProps(1, inertia);
            t.Made(stack + 3).activate(true);
            break;
        }
        case 330:
            t.Made(stack + 8).activate(true);
            t.Made(stack + 8).setLinearVelocity({0, 0, 3});
            break;
        case 176: {
            // The sweeper, in the solver with several boxes, leaves and comes back as a body that moves.
            t.world->removeRigidBody(&sweeper);
            sweeper.setCollisionFlags(sweeper.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
            btVector3 inertia;
            sweeper.getCollisionShape()->calculateLocalInertia(1, inertia);
            sweeper.setMassProps(1, inertia);
            sweeper.forceActivationState(ACTIVE_TAG);
            t.world->addRigidBody(&sweeper, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
            break;
        }
        case 360: t.world->removeRigidBody(&pusher); break;
        case 380:
            // Most of the level at once, as a world taken down; a body and a trigger join in the same step.
            for (size_t i = 1; i < 70; ++i)
                if (t.objects[i]->getWorldArrayIndex() >= 0) t.world->removeCollisionObject(t.objects[i].get());
            t.Body({-5, 3, 0}, {0.5f, 0.5f, 0.5f}, 1);
            t.Collider({-5, 0.5f, 2}, {0.5f, 0.5f, 0.5f}, true, true);
            break;
        default: break;
    }
}

/// Many boxes apart on the ground and few pairs: fewer pairs than pairs of boxes that merge islands.
void Scattered(Twin& t, int step) {
    if (step == 0) {
        t.Collider({0, -0.5f, 0}, {60, 0.5f, 60}, false, false);
        for (int i = 0; i < 30; ++i) t.Body({-45.0f + 3 * i, 1.0f + 0.1f * i, 0}, {0.5f, 0.5f, 0.5f}, 1);
        t.Body({-45, 3, 0}, {0.5f, 0.5f, 0.5f}, 1);  // falls onto the first
        return;
    }
    if (step == 120) t.world->removeRigidBody(&t.Made(3));
    if (step == 250) t.Made(10).activate(true);
}

struct Case {
    const char* name;
    Script script;
    bool splitIslands;
    int steps;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class IslandPassesTest : public ::testing::TestWithParam<Case> {};

TEST_P(IslandPassesTest, StepsLeaveEveryFieldAndTheSolversInputAsBulletsFullPasses) {
    const Case& c = GetParam();
    Twin full(false, c.splitIslands);
    Twin ours(true, c.splitIslands);
    int sleeps = 0, wakes = 0;
    std::vector<int> states;
    for (int step = 0; step < c.steps; ++step) {
        c.script(full, step);
        c.script(ours, step);
        full.world->stepSimulation(1.0f / 60.0f, 0, 1.0f / 60.0f);
        ours.world->stepSimulation(1.0f / 60.0f, 0, 1.0f / 60.0f);
        // What the bodies made: the scene is to put some to sleep and wake some.
        states.resize(full.objects.size(), ACTIVE_TAG);
        for (size_t i = 0; i < full.objects.size(); ++i) {
            const int state = full.objects[i]->getActivationState();
            if (full.objects[i]->isStaticOrKinematicObject() || state == states[i]) continue;
            sleeps += state == ISLAND_SLEEPING ? 1 : 0;
            wakes += states[i] == ISLAND_SLEEPING ? 1 : 0;
            states[i] = state;
        }
        const std::vector<std::string> want = full.Snapshot();
        const std::vector<std::string> got = ours.Snapshot();
        for (size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
            const std::string w = i < want.size() ? want[i] : "(none)";
            const std::string g = i < got.size() ? got[i] : "(none)";
            ASSERT_EQ(g, w) << c.name << ", step " << step << ", line " << i;
        }
    }
    EXPECT_GT(sleeps, 3) << c.name;
    EXPECT_GT(wakes, 0) << c.name;
}

TEST_P(IslandPassesTest, TheIslandViewIsTheManifoldsTouchingAMovingBodyInBulletsOrder) {
    const Case& c = GetParam();
    Twin ours(true, c.splitIslands);
    size_t largest = 0;
    for (int step = 0; step < c.steps; ++step) {
        c.script(ours, step);
        ours.world->stepSimulation(1.0f / 60.0f, 0, 1.0f / 60.0f);
        if (!c.splitIslands) continue;
        // Nothing makes or drops a manifold between the solver and the end of the step.
        std::vector<btPersistentManifold*> want;
        for (int i = 0; i < ours.dispatcher->getNumManifolds(); ++i) {
            btPersistentManifold* m = ours.dispatcher->getManifoldByIndexInternal(i);
            if (!m->getBody0()->isStaticOrKinematicObject() || !m->getBody1()->isStaticOrKinematicObject())
                want.push_back(m);
        }
        ASSERT_EQ(ours.islandDispatcher->IslandView(), want) << c.name << ", step " << step;
        largest = std::max(largest, want.size());
    }
    if (c.splitIslands) {
        EXPECT_GT(largest, 3u) << "the scene has moving bodies touching others";
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, IslandPassesTest,
                         ::testing::Values(Case{"level", Level, true, 420}, Case{"scattered", Scattered, true, 300},
                                           Case{"level unsplit", Level, false, 240}),
                         [](const ::testing::TestParamInfo<Case>& param) {
                             std::string name = param.param.name;
                             for (char& ch : name)
                                 if (ch == ' ') ch = '_';
                             return name;
                         });

TEST(IslandWorldTest, ASettledLevelVisitsItsMovingBodiesOnly) {
    Twin ours(true, true);
    for (int step = 0; step < 90; ++step) {
        Level(ours, step);
        ours.world->stepSimulation(1.0f / 60.0f, 0, 1.0f / 60.0f);
    }
    int moving = 0;
    const btCollisionObjectArray& all = ours.world->getCollisionObjectArray();
    for (int i = 0; i < all.size(); ++i) moving += all[i]->isStaticOrKinematicObject() ? 0 : 1;
    ASSERT_GT(all.size(), 90);
    EXPECT_EQ(static_cast<IslandWorld&>(*ours.world).IslandVisits(), moving)
        << "the statics and kinematic objects, settled, are left out";
}

}  // namespace
