// Kinematic and static objects that stand still are left out of the step's passes; whatever later happens to
// them (a move, a new layer, a new parent, a new scale, a switch off and on, destruction) is seen as before.
#include "platform/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/platform/physics/PhysicsTestWorld.h"

using physics_test::For;
using physics_test::Log;
using platform::BoxCollider;
using platform::Collider;
using platform::Rigidbody;
using platform::SceneObject;
using platform::Vec3;

namespace {

constexpr int kIgnoredLayer = 9;

/// A world with a ground, a dynamic box without gravity that stays at x = 5 (the one side of each pair here that
/// moves by itself) and a trigger box at the origin, on a kinematic body when `onBody` (an obstacle), else static
/// (a pickup); the item writes its callbacks into `log`.
struct Scene {
    platform::World world;
    platform::PhysicsWorld physics{world};
    Log log;
    SceneObject* item = nullptr;
    SceneObject* holder = nullptr;

    explicit Scene(bool onBody) {
        auto& ground = world.CreateObject("Ground");
        ground.SetPosition({0, -0.5f, 0});
        ground.AddComponent<BoxCollider>().SetSize({100, 1, 100});
        auto& probe = world.CreateObject("Probe");
        probe.SetPosition({5, 1, 0});
        probe.AddComponent<BoxCollider>();
        auto& probeBody = probe.AddComponent<Rigidbody>();
        probeBody.SetUseGravity(false);
        item = &world.CreateObject("Item");
        item->SetPosition({0, 1, 0});
        item->AddComponent<BoxCollider>().SetTrigger(true);
        if (onBody) item->AddComponent<Rigidbody>().SetKinematic(true);
        item->AddComponent<physics_test::ContactRecorder>().log = &log;
        holder = &world.CreateObject("Holder");
        holder->SetPosition({5, 1, 0});
    }
    void Steps(int count) { world.RunFrames(count, world.Time().fixedDeltaTime); }
    [[nodiscard]] bool QueryFindsItemAt(Vec3 at) {
        for (Collider* c : physics.OverlapBox(at, {0.3f, 0.3f, 0.3f}))
            if (&c->Owner() == item) return true;
        return false;
    }
};

struct Change {
    const char* what;
    std::function<void(Scene& scene)> apply;  ///< brings the item onto the probe, stepping as it goes
};

// Each way of bringing a resting item onto the probe: the pair begins, and queries find the item there.
TEST(PhysicsWorldRestingTest, AnItemThatRestedIsMetWhereverAChangeTakesIt) {
    const std::vector<Change> changes = {
        {"moved by its object a step at a time, as a tween does",
         [](Scene& s) {
             for (float x : {1.0f, 2.0f, 3.0f, 4.0f, 5.0f}) {
                 s.item->SetPosition({x, 1, 0});
                 s.Steps(1);
             }
         }},
        {"moved by its object at once",
         [](Scene& s) {
             s.item->SetPosition({5, 1, 0});
         }},
        {"re-parented under an object at the probe",
         [](Scene& s) {
             s.item->SetParent(s.holder, false);
             s.item->SetLocalPosition({});
         }},
        {"scaled until it reaches the probe",
         [](Scene& s) {
             s.item->SetLocalScale({12, 1, 1});
         }},
        {"switched off, moved, switched on",
         [](Scene& s) {
             s.item->GetComponent<BoxCollider>()->SetEnabled(false);
             s.Steps(1);
             s.item->SetPosition({5, 1, 0});
             s.item->GetComponent<BoxCollider>()->SetEnabled(true);
         }},
        {"deactivated, moved, activated",
         [](Scene& s) {
             s.item->SetActive(false);
             s.Steps(1);
             s.item->SetPosition({5, 1, 0});
             s.item->SetActive(true);
         }},
    };
    for (bool onBody : {true, false})
        for (const Change& change : changes) {
            SCOPED_TRACE(std::string(change.what) + (onBody ? ", on a kinematic body" : ", static"));
            Scene s(onBody);
            s.Steps(20);
            if (onBody) EXPECT_GT(s.physics.RestingObjectCount(), 0u) << "a kinematic item that stands still rests";
            EXPECT_TRUE(s.log.empty());
            EXPECT_FALSE(s.QueryFindsItemAt({5, 1, 0}));
            change.apply(s);
            s.Steps(2);
            EXPECT_EQ(For(s.log, "Item"), (Log{"Item TriggerEnter Probe", "Item TriggerStay Probe"}));
            EXPECT_TRUE(s.QueryFindsItemAt({5, 1, 0}));
            // Left to rest where it is, then taken away: the pair ends.
            s.Steps(10);
            s.item->SetParent(nullptr);
            s.item->SetLocalScale(Vec3::One());
            s.item->SetPosition({-5, 1, 0});
            s.Steps(2);
            ASSERT_FALSE(s.log.empty());
            EXPECT_EQ(s.log.back(), "Item TriggerExit Probe");
            EXPECT_FALSE(s.QueryFindsItemAt({5, 1, 0}));
            EXPECT_TRUE(s.QueryFindsItemAt({-5, 1, 0}));
        }
}

// A resting item that touches the probe: a new layer ends the pair and the old one brings it back, and once
// destroyed it is gone from the pairs and the queries while the world steps on.
TEST(PhysicsWorldRestingTest, ATouchingItemThatRestsFollowsItsLayerAndItsDestruction) {
    for (bool onBody : {true, false}) {
        SCOPED_TRACE(onBody ? "on a kinematic body" : "static");
        Scene s(onBody);
        s.physics.IgnoreLayerCollision(0, kIgnoredLayer);
        s.item->SetPosition({5, 1, 0});
        s.Steps(20);
        if (onBody) EXPECT_GT(s.physics.RestingObjectCount(), 0u);
        s.item->SetLayer(kIgnoredLayer);
        s.Steps(2);
        s.item->SetLayer(0);
        s.Steps(2);
        EXPECT_EQ(For(s.log, "Item"),
                  (Log{"Item TriggerEnter Probe", "Item TriggerStay Probe", "Item TriggerExit Probe",
                       "Item TriggerEnter Probe", "Item TriggerStay Probe"}));
        EXPECT_TRUE(s.QueryFindsItemAt({5, 1, 0}));
        EXPECT_EQ(s.physics.ContactPairCount(), 1u);
        s.Steps(10);
        s.world.Destroy(s.item);
        s.Steps(3);
        EXPECT_EQ(s.physics.RestingObjectCount(), 0u) << "nothing of the item is left to rest";
        for (Collider* c : s.physics.OverlapBox({5, 1, 0}, {0.3f, 0.3f, 0.3f})) EXPECT_NE(c->Owner().Name(), "Item");
        EXPECT_EQ(s.physics.ContactPairCount(), 0u) << "a pair with a freed item is gone";
    }
}

/// One run of a scene of resting kinematic obstacles and pickups that a ball rolls through, hitting a kinematic
/// wall; `poke` re-sets every kinematic body where it is before each step, which keeps them all from resting.
struct RunRecord {
    std::vector<Vec3> ball;
    Log log;
    size_t resting = 0;
};

RunRecord RunCourse(bool poke) {
    platform::World world;
    platform::PhysicsWorld physics(world);
    RunRecord record;
    auto& ground = world.CreateObject("Ground");
    ground.SetPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().SetSize({200, 1, 20});
    std::vector<Rigidbody*> kinematic;
    for (int i = 0; i < 12; ++i) {
        auto& o = world.CreateObject("Item" + std::to_string(i));
        o.SetPosition({2.0f + 1.5f * static_cast<float>(i), 0.5f, (i % 3 == 0) ? 0.0f : 0.6f});
        auto& box = o.AddComponent<BoxCollider>();
        box.SetSize({0.8f, 1, 0.8f});
        box.SetTrigger(true);
        if (i % 4 != 3) {
            auto& rb = o.AddComponent<Rigidbody>();
            rb.SetKinematic(true);
            kinematic.push_back(&rb);
        }
        auto& r = o.AddComponent<physics_test::ContactRecorder>();
        r.log = &record.log;
    }
    auto& wall = world.CreateObject("Wall");
    wall.SetPosition({24, 0.5f, 0});
    wall.AddComponent<BoxCollider>().SetSize({0.5f, 1, 4});
    auto& wallBody = wall.AddComponent<Rigidbody>();
    wallBody.SetKinematic(true);
    kinematic.push_back(&wallBody);
    auto& ball = world.CreateObject("Ball");
    ball.SetPosition({0, 0.3f, 0.1f});
    ball.AddComponent<platform::SphereCollider>().SetRadius(0.3f);
    auto& ballBody = ball.AddComponent<Rigidbody>();
    ballBody.SetVelocity({6, 0, 0});
    auto& r = ball.AddComponent<physics_test::ContactRecorder>();
    r.log = &record.log;
    const float dt = world.Time().fixedDeltaTime;
    for (int step = 0; step < 300; ++step) {
        if (poke)
            for (Rigidbody* k : kinematic) k->SetPosition(k->Position());
        world.RunFrames(1, dt);
        record.ball.push_back(ball.Position());
        if (step == 100) record.resting = physics.RestingObjectCount();
    }
    return record;
}

// The same course with the obstacles left to rest and with every one of them touched before each step: the ball
// goes the same way to the bit and every callback comes in the same order.
TEST(PhysicsWorldRestingCourseTest, RestingObstaclesChangeNothingOfTheRace) {
    const RunRecord resting = RunCourse(false);
    const RunRecord touched = RunCourse(true);
    EXPECT_GT(resting.resting, touched.resting) << "left alone, more of the course rests";
    ASSERT_EQ(resting.ball.size(), touched.ball.size());
    for (size_t i = 0; i < resting.ball.size(); ++i) {
        ASSERT_EQ(resting.ball[i].x, touched.ball[i].x) << "step " << i;
        ASSERT_EQ(resting.ball[i].y, touched.ball[i].y) << "step " << i;
        ASSERT_EQ(resting.ball[i].z, touched.ball[i].z) << "step " << i;
    }
    EXPECT_EQ(resting.log, touched.log);
    EXPECT_FALSE(For(resting.log, "Ball").empty()) << "the ball meets the course";
}

}  // namespace

/// A row of trigger obstacles on kinematic bodies, each overlapping the ground, with a racer box driven through
/// the row; at set steps several obstacles change at once. `poke` moves every obstacle up or down a little before each
/// step, so none of them ever rests.
RunRecord RunChangingRow(bool poke) {
    platform::World world;
    platform::PhysicsWorld physics(world);
    RunRecord record;
    physics.IgnoreLayerCollision(0, kIgnoredLayer);
    auto& ground = world.CreateObject("Ground");
    ground.SetPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().SetSize({200, 1, 20});
    std::vector<SceneObject*> items;
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 8; ++i) {
        auto& o = world.CreateObject("Item" + std::to_string(i));
        o.SetPosition({2.0f * static_cast<float>(i), 0.4f, 0});
        auto& box = o.AddComponent<BoxCollider>();
        box.SetSize({1, 1, 1});
        box.SetTrigger(true);
        auto& rb = o.AddComponent<Rigidbody>();
        rb.SetKinematic(true);
        bodies.push_back(&rb);
        o.AddComponent<physics_test::ContactRecorder>().log = &record.log;
        items.push_back(&o);
    }
    auto& racer = world.CreateObject("Racer");
    racer.SetPosition({-2, 0.5f, 0});
    racer.AddComponent<BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
    auto& racerBody = racer.AddComponent<Rigidbody>();
    racerBody.SetKinematic(true);
    racer.AddComponent<physics_test::ContactRecorder>().log = &record.log;
    const float dt = world.Time().fixedDeltaTime;
    for (int step = 0; step < 120; ++step) {
        if (poke)
            for (Rigidbody* k : bodies)
                if (k) {
                    // Up and down by a millimetre, far from any edge that could end or begin a contact.
                    const float lift = step % 2 == 0 ? 0.001f : -0.001f;
                    k->Owner().SetPosition(k->Owner().Position() + Vec3{0, lift, 0});
                }
        // The racer crosses items 0 to 3 at 0.2 per step, entering, staying in and leaving each.
        if (step >= 20 && step < 60) racer.SetPosition({-2.0f + 0.2f * static_cast<float>(step - 20), 0.5f, 0});
        if (step == 40) {
            // Several resting pairs change in one step; the rest stay as they were.
            items[4]->SetPosition({8, 3, 0});  // lifted off the ground
            items[5]->GetComponent<BoxCollider>()->SetEnabled(false);
            items[6]->SetLayer(kIgnoredLayer);
            items[7]->SetLocalScale({0.1f, 0.1f, 0.1f});
            world.Destroy(items[3]);
            bodies[3] = nullptr;
        }
        if (step == 70) {
            items[4]->SetPosition({8, 0.4f, 0});
            items[5]->GetComponent<BoxCollider>()->SetEnabled(true);
            items[6]->SetLayer(0);
            items[7]->SetLocalScale({1, 1, 1});
        }
        world.RunFrames(1, dt);
        record.log.push_back("-- step " + std::to_string(step));
        if (step == 35) record.resting = physics.RestingObjectCount();
    }
    return record;
}

// Resting obstacle pairs changed together in one step, or crossed by a racer, give the very callbacks, in the very
// order, of obstacles that never rest.
TEST(PhysicsWorldRestingCourseTest, ChangedRestingPairsGiveTheCallbacksOfPairsThatNeverRest) {
    const RunRecord resting = RunChangingRow(false);
    const RunRecord touched = RunChangingRow(true);
    EXPECT_GT(resting.resting, 0u) << "the obstacles rest while nothing happens";
    EXPECT_EQ(touched.resting, 0u);
    ASSERT_EQ(resting.log.size(), touched.log.size());
    for (size_t i = 0; i < resting.log.size(); ++i) ASSERT_EQ(resting.log[i], touched.log[i]) << "entry " << i;
    for (const char* line : {"Item4 TriggerExit Ground", "Item5 TriggerExit Ground", "Item6 TriggerExit Ground",
                             "Item7 TriggerExit Ground", "Item4 TriggerEnter Ground", "Item7 TriggerEnter Ground",
                             "Racer TriggerEnter Item1", "Racer TriggerExit Item1", "Item2 TriggerStay Racer"})
        EXPECT_NE(std::find(resting.log.begin(), resting.log.end(), line), resting.log.end()) << line;
}

namespace {

/// What happens around a falling box while it falls: colliders and bodies leave and join the world, and Bullet
/// fills each hole in its list of objects with its last one.
struct Churn {
    const char* what;
    std::function<void(platform::World& world, std::vector<SceneObject*>& posts, int step)> apply;
};

}  // namespace

// However the world's list of objects changes while a box falls, the box keeps its bounds current: it lands on the
// ground, and a ray along the ground finds it there.
TEST(PhysicsWorldRestingTest, ABoxFallingWhileObjectsComeAndGoLandsWhereQueriesFindIt) {
    const std::vector<Churn> cases = {
        {"a collider made before it is destroyed",
         [](platform::World& world, std::vector<SceneObject*>& posts, int step) {
             if (step == 5) world.Destroy(posts[1]);
         }},
        {"a body made after it is rebuilt at every step, as one that shrinks is",
         [](platform::World& world, std::vector<SceneObject*>& posts, int step) {
             if (step == 0) {
                 auto& shrinking = world.CreateObject("Shrinking");
                 shrinking.SetPosition({-6, 0.5f, 0});
                 shrinking.AddComponent<BoxCollider>();
                 shrinking.AddComponent<Rigidbody>();
                 posts.push_back(&shrinking);
             }
             const float scale = 1.0f - 0.004f * static_cast<float>(step);
             posts.back()->SetLocalScale({scale, scale, scale});
         }},
        {"every collider but the ground's is destroyed at once, and one is made",
         [](platform::World& world, std::vector<SceneObject*>& posts, int step) {
             if (step != 5) return;
             for (SceneObject* post : posts) world.Destroy(post);
             auto& post = world.CreateObject("Late");
             post.SetPosition({-10, 0.5f, 4});
             post.AddComponent<BoxCollider>();
         }},
        {"colliders are made and destroyed every few steps",
         [](platform::World& world, std::vector<SceneObject*>& posts, int step) {
             if (step % 4 != 1 || step > 60) return;
             if (step % 8 == 1 && !posts.empty()) {
                 world.Destroy(posts.front());
                 posts.erase(posts.begin());
             }
             auto& post = world.CreateObject("Post");
             post.SetPosition({10.0f + static_cast<float>(step), 0.5f, 4});
             post.AddComponent<BoxCollider>().SetTrigger(step % 3 == 0);
             posts.push_back(&post);
         }},
    };
    for (const Churn& c : cases) {
        platform::World world;
        platform::PhysicsWorld physics(world);
        auto& ground = world.CreateObject("Ground");
        ground.SetPosition({0, -0.5f, 0});
        ground.AddComponent<BoxCollider>().SetSize({100, 1, 100});
        std::vector<SceneObject*> posts;
        for (int i = 0; i < 6; ++i) {
            auto& post = world.CreateObject("Post" + std::to_string(i));
            post.SetPosition({-20.0f + 3 * static_cast<float>(i), 0.5f, -4});
            post.AddComponent<BoxCollider>().SetTrigger(i % 2 == 0);
            posts.push_back(&post);
        }
        auto& box = world.CreateObject("Box");
        box.SetPosition({2, 3, 0});
        box.AddComponent<BoxCollider>();
        box.AddComponent<Rigidbody>();
        for (int step = 0; step < 120; ++step) {
            c.apply(world, posts, step);
            world.RunFrames(1, world.Time().fixedDeltaTime);
        }
        EXPECT_NEAR(box.Position().y, 0.5f, 0.05f) << c.what << ": the box stands on the ground";
        // From the side away from everything else on the ground's middle line.
        const auto hit = physics.Raycast({30, 0.5f, 0}, {-1, 0, 0}, 60.0f);
        ASSERT_TRUE(hit) << c.what;
        EXPECT_EQ(&hit->collider->Owner(), &box) << c.what;
    }
}
