/*
 * Builds small scenes out of boxes, balls and bodies, advances them by fixed steps, and checks
 * what physics reports back. Recorder components on the objects append each callback as a line of
 * text to a shared log, which the tests read through For for one object's story or compare whole
 * when count and order across objects matter. Resting heights and overlap or ray queries give a
 * second view that does not depend on callbacks. Tests that need their own setup or teardown order
 * create a separate World and attach a PhysicsWorld to it, always releasing physics before the
 * world.
 */
#include "platform/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/physics/Layers.h"
#include "platform/reflect/TypeBuilder.h"
#include "tests/platform/physics/PhysicsTestWorld.h"

using physics_test::For;
using physics_test::Log;
using physics_test::OwnerName;
using physics_test::PhysicsTest;
using platform::BoxCollider;
using platform::Collider;
using platform::LayerMask;
using platform::LayerNames;
using platform::PhysicsWorld;
using platform::Quat;
using platform::Rigidbody;
using platform::SceneObject;
using platform::Vec3;

namespace {

class PhysicsWorldTest : public PhysicsTest {
protected:
    /// A ball without gravity flying along +x at 5 m/s from x = -3, through whatever is at the origin.
    Rigidbody& Ball(std::string name = "Ball") {
        SceneObject& o = world.CreateObject(std::move(name));
        o.SetPosition({-3, 0, 0});
        o.AddComponent<platform::SphereCollider>().SetRadius(0.25f);
        // Gravity is off, so nothing but a solid contact should change the velocity set below.
        // That lets a test compare the speed with exactly 5 after the flight.
        Rigidbody& body = Body(o, false, false);
        body.SetVelocity({5, 0, 0});
        return body;
    }
};

}  // namespace

// The gate reaches from x = -0.5 to 0.5 and the ball's radius is 0.25, so they overlap while the
// ball's centre is between -0.75 and 0.75. Starting at -3, the ball enters after 0.45 s, and after
// two seconds it is at x = 7, well past the exit.
TEST_F(PhysicsWorldTest, TriggerEnterStayAndExitArriveOnceEachInOrder) {
    SceneObject& gate = Box("Gate", {0, 0, 0}, {1, 2, 2}, true);
    Record(gate);
    Rigidbody& ball = Ball();
    Record(ball.Owner());
    Steps(100);  // two seconds: the ball passes the gate completely

    EXPECT_EQ(For(log, "Gate"), (Log{"Gate TriggerEnter Ball", "Gate TriggerStay Ball", "Gate TriggerExit Ball"}));
    EXPECT_EQ(For(log, "Ball"), (Log{"Ball TriggerEnter Gate", "Ball TriggerStay Gate", "Ball TriggerExit Gate"}));
    // For shows a run of stays as one entry, so the number of stays has to be counted in the raw
    // log. The bounds leave room for the step on which entering or leaving falls, and the lower
    // one would catch a stay that is reported just once.
    const auto stays = std::count(log.begin(), log.end(), "Gate TriggerStay Ball");
    EXPECT_GE(stays, 5) << "a stay for every step inside (1.5 m at 5 m/s is 15 steps)";
    EXPECT_LE(stays, 16);
    EXPECT_EQ(ball.Velocity().x, 5.0f) << "a trigger does not stop the ball";
}

// The crate starts with its underside half a metre above the ground, so it is already falling when
// contact begins and the relative velocity has a clear sign: zero for the ground minus a negative
// speed gives a positive y.
TEST_F(PhysicsWorldTest, SolidContactsRaiseCollisionsWithTheRecord) {
    Ground();
    Record(*world.ActiveScene().Find("Ground"));
    SceneObject& crate = Box("Crate", {0, 1, 0});
    Rigidbody& body = Body(crate);
    auto& recorder = Record(crate);
    Steps(60);
    // This has to be an ASSERT, because front() on an empty vector is undefined and the test must
    // stop here instead.
    ASSERT_FALSE(recorder.collisions.empty());
    EXPECT_EQ(For(log, "Crate"), (Log{"Crate CollisionEnter Ground", "Crate CollisionStay Ground"}));
    EXPECT_EQ(For(log, "Ground"), (Log{"Ground CollisionEnter Crate", "Ground CollisionStay Crate"}));

    // A reference into the recorder's vector, so it is read before the later Steps call, which may
    // add records and move the storage.
    const platform::Collision& enter = recorder.collisions.front();
    EXPECT_EQ(enter.rigidbody.Get(), nullptr) << "the ground has no body";
    EXPECT_EQ(OwnerName(enter.collider), "Ground");
    EXPECT_EQ(enter.sceneObject->Name(), "Ground");
    EXPECT_EQ(enter.thisCollider.Get(), crate.GetComponent<BoxCollider>());
    // Without this check the loop below would pass for a collision that carries no contact points.
    ASSERT_GT(enter.ContactCount(), 0u);
    for (const auto& cp : enter.contacts) {
        EXPECT_NEAR(cp.normal.y, 1.0f, 1e-3f) << "the normal points from the ground toward the crate";
        EXPECT_NEAR(cp.point.y, 0.0f, 0.05f);
    }
    EXPECT_GT(enter.relativeVelocity.y, 1.0f) << "the ground's velocity minus the falling crate's";

    // The ground's side names the crate's body.
    log.clear();
    // Ten steps at 8 m/s lift the crate well over a metre even after gravity's share, so the
    // contact is sure to end within them.
    body.SetVelocity({0, 8, 0});
    Steps(10);
    EXPECT_EQ(For(log, "Crate").back(), "Crate CollisionExit Ground");
}

TEST_F(PhysicsWorldTest, AnIgnoredLayerPairGivesNoContactAtAll) {
    struct Case {
        int moving;
        int still;
        bool ignored;
    };
    // The first two rows check that the order of the layers does not matter, and 6/6 that a layer
    // can ignore itself. The last two use the same layers in pairs that were not ignored, to show
    // that the setting affects the pair and not the layer.
    const Case cases[] = {{6, 7, true}, {7, 6, true}, {6, 6, true}, {7, 7, false}, {0, 6, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.moving) + "/" + std::to_string(c.still));
        // Each case gets a fresh world, so neither the ignore settings nor the objects of one row
        // can affect the next.
        platform::World w;
        auto p = std::make_unique<PhysicsWorld>(w);
        p->IgnoreLayerCollision(6, 7);
        p->IgnoreLayerCollision(6, 6);
        Log events;
        SceneObject& floor = w.CreateObject("Floor");
        floor.SetLayer(c.still);
        floor.SetPosition({0, -0.5f, 0});
        floor.AddComponent<BoxCollider>().SetSize({10, 1, 10});
        floor.AddComponent<physics_test::ContactRecorder>().log = &events;
        SceneObject& sensor = w.CreateObject("Sensor");
        sensor.SetLayer(c.still);
        // The sensor spans y = 2.5 to 3.5, between the crate's start at 5 and the floor's top at
        // 0. One fall therefore tests a trigger pair and a solid pair, both with the same two
        // layers.
        sensor.SetPosition({0, 3, 0});
        auto& sensorBox = sensor.AddComponent<BoxCollider>();
        sensorBox.SetSize({2, 1, 2});
        sensorBox.SetTrigger(true);
        sensor.AddComponent<physics_test::ContactRecorder>().log = &events;
        SceneObject& crate = w.CreateObject("Crate");
        crate.SetLayer(c.moving);
        crate.SetPosition({0, 5, 0});
        crate.AddComponent<BoxCollider>();
        crate.AddComponent<Rigidbody>();
        crate.AddComponent<physics_test::ContactRecorder>().log = &events;
        w.RunFrames(100, w.Time().fixedDeltaTime);
        if (c.ignored) {
            // The streamed message is evaluated only when the expectation fails, so front() is
            // never called on an empty log.
            EXPECT_TRUE(events.empty()) << events.front();
            EXPECT_LT(crate.Position().y, -1.0f) << "it fell through the floor";
            // The query box covers y = 2 to 4, which holds the sensor but not the floor. In the
            // 6/6 case the crate is on the queried layer as well, so the count of one also relies
            // on it having fallen out of the box by now.
            EXPECT_TRUE(p->OverlapBox({0, 3, 0}, {1, 1, 1}, Quat::Identity(), LayerMask::Of(c.still)).size() == 1u)
                << "queries are not subject to the matrix";
        } else {
            EXPECT_NEAR(crate.Position().y, 0.5f, 0.05f);
            EXPECT_NE(std::find(events.begin(), events.end(), "Sensor TriggerEnter Crate"), events.end());
            EXPECT_NE(std::find(events.begin(), events.end(), "Floor CollisionEnter Crate"), events.end());
        }
        // The recorders point at events, which is declared after p and would be destroyed before
        // it. Releasing physics here rules out a callback into a dead log during its teardown.
        p.reset();
    }
}

TEST_F(PhysicsWorldTest, IgnoringAPairMidContactEndsItAndRestoringItResumes) {
    Ground("Ground", 6);
    SceneObject& crate = Box("Crate", {0, 0.5f, 0});
    crate.SetLayer(7);
    Body(crate);
    Record(crate);
    Steps(10);
    physics->IgnoreLayerCollision(6, 7);
    // Asked with the layers swapped, since the setting belongs to the unordered pair.
    EXPECT_TRUE(physics->GetIgnoreLayerCollision(7, 6));
    // A single step must be enough to notice the change and report the exit, although the two
    // shapes still touch.
    Steps(1);
    EXPECT_EQ(For(log, "Crate").back(), "Crate CollisionExit Ground");
    Steps(10);
    EXPECT_LT(crate.Position().y, 0.4f);
    physics->IgnoreLayerCollision(6, 7, false);
    // By now the crate has sunk into the ground. It is lifted clear so that contact resumes with a
    // normal landing and not from a deep overlap.
    crate.SetPosition({0, 1, 0});
    Steps(30);
    EXPECT_NEAR(crate.Position().y, 0.5f, 0.05f);
}

// The racer's body owns two colliders on child objects, and each is filtered by its own object's
// layer. The skid is 0.2 high, so resting on it puts the racer at y = 0.1. The fin reaches 1 below
// the racer's origin and would hold it at y = 1 if it collided.
TEST_F(PhysicsWorldTest, TheLayersOfOneBodysPartsAreFilteredPartByPart) {
    physics->IgnoreLayerCollision(6, 7);
    Ground("Ground", 7);
    Record(*world.ActiveScene().Find("Ground"));
    SceneObject& racer = world.CreateObject("Racer");
    racer.SetPosition({0, 3, 0});
    // With rotation frozen the racer cannot tip, so its height depends only on which part carries
    // it.
    Body(racer).SetConstraints(platform::kFreezeRotation);
    SceneObject& skid = racer.CreateChild("Skid");  // layer 0: meets the ground
    skid.SetLocalPosition({0, 0, 0});
    skid.AddComponent<BoxCollider>().SetSize({1, 0.2f, 1});
    SceneObject& fin = racer.CreateChild("Fin");  // layer 6: reaches lower, passes through the ground
    fin.SetLayer(6);
    fin.SetLocalPosition({0, -0.5f, 0});
    fin.AddComponent<BoxCollider>().SetSize({0.2f, 1, 0.2f});
    Steps(150);
    EXPECT_NEAR(racer.Position().y, 0.1f, 0.05f) << "held by the skid alone";
    for (const auto& line : log) EXPECT_EQ(line.find("Fin"), std::string::npos) << line;
    EXPECT_NE(std::find(log.begin(), log.end(), "Ground CollisionEnter Skid"), log.end());
}

TEST_F(PhysicsWorldTest, OverlapBoxFindsExactlyTheMaskedLayerInsideTheBoxInIdOrder) {
    // Layer names are shared static state, which is why the test ends with a Reset: the name must
    // not carry over into other tests.
    LayerNames::Set(8, "Interactable");
    struct Placed {
        const char* name;
        Vec3 position;
        int layer;
        bool trigger;
        bool expected;
    };
    // The query reaches 3, 2.5 and 5 from the origin and the boxes have a half size of 0.5.
    // JustOutside begins at x = 3.1 and is missed, while Touching begins at 2.9 and is found
    // although its centre is outside. Above begins at y = 3.5, and Rock is inside but on the wrong
    // layer.
    const Placed placed[] = {
        {"TireAhead", {0, 0, 4}, 8, true, true},       {"BodyInside", {2, 1, -3}, 8, false, true},
        {"Rock", {0, 0, 1}, 0, false, false},          {"FarAhead", {0, 0, 9}, 8, true, false},
        {"JustOutside", {3.6f, 0, 0}, 8, true, false}, {"Touching", {3.4f, 0, 0}, 8, true, true},
        {"Above", {0, 4, 0}, 8, true, false},
    };
    std::vector<Collider*> expected;
    for (const Placed& p : placed) {
        SceneObject& o = Box(p.name, p.position, Vec3::One(), p.trigger);
        o.SetLayer(p.layer);
        if (p.expected) expected.push_back(o.GetComponent<BoxCollider>());
    }
    // A body carries one of them as a child: the query still names the child's collider.
    SceneObject& carrier = Box("Carrier", {-1, 0, 0});
    Body(carrier, true);
    SceneObject& carried = carrier.CreateChild("Carried");
    carried.SetLayer(8);
    carried.AddComponent<BoxCollider>();
    expected.push_back(carried.GetComponent<BoxCollider>());
    // The result is compared element by element, so the expected list needs the same order by
    // instance id that the query promises.
    std::sort(expected.begin(), expected.end(),
              [](Collider* a, Collider* b) { return a->InstanceId() < b->InstanceId(); });

    const int mask = LayerMask::GetMask({"Interactable"});
    EXPECT_EQ(mask, 1 << 8);
    // Asked before any step has run, so colliders must be visible to queries as soon as they are
    // added. The same query after a step has to give the same list.
    auto found = physics->OverlapBox({0, 0, 0}, {3, 2.5f, 5}, Quat::Identity(), mask);
    EXPECT_EQ(found, expected);
    Steps(1);
    EXPECT_EQ(physics->OverlapBox({0, 0, 0}, {3, 2.5f, 5}, Quat::Identity(), mask), expected) << "stable";

    auto solidOnly =
        physics->OverlapBox({0, 0, 0}, {3, 2.5f, 5}, Quat::Identity(), mask, platform::QueryTriggerInteraction::Ignore);
    for (Collider* c : solidOnly) EXPECT_FALSE(c->IsTrigger());
    // BodyInside and Carried remain. TireAhead and Touching are triggers and drop out.
    EXPECT_EQ(solidOnly.size(), 2u);

    // A rotated box reaches what the axis-aligned one does not.
    auto turned = physics->OverlapBox({0, 0, 0}, {3, 2.5f, 5}, Quat::Euler(0, 90, 0), mask);
    EXPECT_TRUE(std::find(turned.begin(), turned.end(),
                          world.ActiveScene().Find("TireAhead")->GetComponent<Collider>()) == turned.end());
    EXPECT_TRUE(
        physics->OverlapBox({0, 0, 0}, {3, 2.5f, 5}, Quat::Identity(), LayerMask::GetMask({"NoSuchLayer"})).empty());
    LayerNames::Reset();
}

TEST_F(PhysicsWorldTest, OverlapBoxIgnoresDisabledCollidersAndSeesNewOnesAtOnce) {
    SceneObject& a = Box("A", {0, 0, 0});
    Steps(1);
    // No step runs between this change and the query, nor after B is added, so the query itself
    // has to take pending changes into account.
    a.GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_TRUE(physics->OverlapBox({0, 0, 0}, {1, 1, 1}).empty());
    SceneObject& b = Box("B", {0, 0, 0.5f});
    auto found = physics->OverlapBox({0, 0, 0}, {1, 1, 1});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(&found[0]->Owner(), &b);
}

TEST_F(PhysicsWorldTest, RaycastReturnsTheNearestHitOnTheMask) {
    SceneObject& near = Box("Near", {0, 0, 5});
    near.SetLayer(3);
    Box("Far", {0, 0, 10});
    Box("Sensor", {0, 0, 2}, Vec3::One(), true);
    // The direction has length 2, so it need not be normalized. With no further arguments triggers
    // count as hits, and the sensor, which begins at z = 1.5, is the nearest.
    auto hit = physics->Raycast({0, 0, 0}, {0, 0, 2});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(OwnerName(hit->collider), "Sensor");
    hit =
        physics->Raycast({0, 0, 0}, {0, 0, 1}, 100, LayerMask::kEverything, platform::QueryTriggerInteraction::Ignore);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(OwnerName(hit->collider), "Near");
    // Near is centred at z = 5 with a half size of 0.5, so its front face is 4.5 away and its
    // normal points back toward the ray's start.
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);
    hit = physics->Raycast({0, 0, 0}, {0, 0, 1}, 100, LayerMask::Of(0), platform::QueryTriggerInteraction::Ignore);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(OwnerName(hit->collider), "Far");
    // The face at 4.5 lies beyond the maximum distance of 4, so the box is not reported even
    // though the ray points at it.
    EXPECT_FALSE(physics->Raycast({0, 0, 0}, {0, 0, 1}, 4.0f, LayerMask::Of(3)).has_value());
    EXPECT_FALSE(physics->Raycast({0, 0, 0}, {0, 0, 0}).has_value()) << "no direction, no hit";
}

TEST_F(PhysicsWorldTest, ReactionsMayDisableRetagDestroyAndAddBodiesSafely) {
    SceneObject& gate = Box("Gate", {0, 0, 0}, {1, 2, 2}, true);
    auto& recorder = Record(gate);
    Rigidbody& first = Ball("First");
    Record(first.Owner());
    SceneObject* spawned = nullptr;
    // Runs inside the callback, while physics is still delivering events. It switches off one side
    // of the pair, destroys the other and adds a new body, so delivery must cope with all three.
    recorder.reaction = [&](const std::string& what, Collider& other) {
        if (what != "TriggerEnter") return;
        other.Owner().SetTag("Collected");
        gate.GetComponent<BoxCollider>()->SetEnabled(false);  // the pickup switches itself off
        world.Destroy(&other.Owner());
        spawned = &Box("Spawned", {0, 5, 0});
        Body(*spawned);
    };
    Steps(100);
    // Only the enter arrives: once the gate has disabled itself, neither a stay nor an exit
    // follows.
    EXPECT_EQ(For(log, "Gate"), (Log{"Gate TriggerEnter First"}));
    EXPECT_EQ(world.ActiveScene().Find("First"), nullptr);
    ASSERT_NE(spawned, nullptr);
    EXPECT_LT(spawned->Position().y, 0.0f) << "the body added in the reaction simulates";
}

TEST_F(PhysicsWorldTest, ReactionThatDestroysAnObjectAtOnceStopsFurtherCallsAboutIt) {
    SceneObject& gate = Box("Gate", {0, 0, 0}, {1, 2, 2}, true);
    auto& recorder = Record(gate);
    // Both recorders would write the same line, so a second call after the unload would show up as
    // a duplicate.
    Record(gate).log = &log;  // a second recorder on the same object
    Rigidbody& ball = Ball();
    Record(ball.Owner());
    recorder.reaction = [&](const std::string& what, Collider& other) {
        // Unloading the scene removes the ball during the callback itself, so the remaining
        // listeners of this pair must be skipped: the gate's second recorder and the ball's own.
        if (what == "TriggerEnter") world.UnloadScene(*other.Owner().GetScene());
    };
    Steps(30);
    // Compared whole and not through For, so that repeated lines and lines from the ball would be
    // noticed. The objects are gone by now, so only the log is examined.
    EXPECT_EQ(log, (Log{"Gate TriggerEnter Ball"}));
}

TEST_F(PhysicsWorldTest, TwoRunsGiveTheSameCallbacksInTheSameOrder) {
    // Each run builds everything anew, so any dependence on memory addresses or leftover state
    // could show as a difference between the logs.
    auto run = [] {
        platform::World w;
        auto p = std::make_unique<PhysicsWorld>(w);
        Log events;
        SceneObject& floor = w.CreateObject("Floor");
        floor.SetPosition({0, -0.5f, 0});
        floor.AddComponent<BoxCollider>().SetSize({20, 1, 20});
        floor.AddComponent<physics_test::ContactRecorder>().log = &events;
        for (int i = 0; i < 6; ++i) {
            SceneObject& o = w.CreateObject("Crate" + std::to_string(i));
            // Each crate is 1.1 above the last and shifted sideways, so they land on one another
            // off centre and produce many contacts whose order could vary.
            o.SetPosition(
                {0.3f * static_cast<float>(i), 1.0f + 1.1f * static_cast<float>(i), 0.1f * static_cast<float>(i)});
            o.AddComponent<BoxCollider>();
            o.AddComponent<Rigidbody>();
            o.AddComponent<physics_test::ContactRecorder>().log = &events;
        }
        w.RunFrames(150, w.Time().fixedDeltaTime);
        // The last crate's final height joins the log, so the comparison covers the motion as well
        // as the callbacks.
        events.push_back(std::to_string(w.ActiveScene().Find("Crate5")->Position().y));
        return events;
    };
    const Log a = run();
    const Log b = run();
    // Two nearly empty logs would also be equal, so this makes sure enough happened for the
    // comparison to mean something.
    EXPECT_GT(a.size(), 20u);
    EXPECT_EQ(a, b);
}

TEST_F(PhysicsWorldTest, InstallingLaterAdoptsTheLiveComponents) {
    platform::World w;
    SceneObject& floor = w.CreateObject("Floor");
    floor.SetPosition({0, -0.5f, 0});
    floor.AddComponent<BoxCollider>().SetSize({20, 1, 20});
    SceneObject& crate = w.CreateObject("Crate");
    crate.SetPosition({0, 2, 0});
    crate.AddComponent<BoxCollider>();
    crate.AddComponent<Rigidbody>();
    w.RunFrames(5, w.Time().fixedDeltaTime);
    EXPECT_EQ(crate.Position().y, 2.0f) << "nothing simulates without physics";
    auto p = std::make_unique<PhysicsWorld>(w);
    // Checked before any frame runs: the constructor itself has to pick up the components already
    // in the world.
    EXPECT_EQ(p->BodyCount(), 1u);
    w.RunFrames(150, w.Time().fixedDeltaTime);
    EXPECT_NEAR(crate.Position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsWorldTest, ObjectsMovedBeforeAStepArriveThereWhateverLeavesTheWorldBeforeThatStep) {
    // Six boxes moved one after another, then some switched off before the step: those still on go where they
    // were moved, each alone, however many left before them and in whatever order.
    struct Case {
        const char* name;
        bool bodies;             ///< kinematic bodies (their body switched off) or static colliders
        std::vector<int> leave;  ///< indices of the boxes switched off, in that order
    };
    // The names describe storage where the last entry fills a removed one's slot. With {0, 5}, box
    // 5 moves into slot 0 and must then be found there to be removed, and a pending move that
    // remembers an old slot would reach the wrong box or none.
    const Case cases[] = {
        {"first collider", false, {0}},
        {"middle collider", false, {2}},
        {"last collider", false, {5}},
        {"first, then the last that took its place", false, {0, 5}},
        {"last, first, a middle one", false, {5, 0, 3}},
        {"all colliders", false, {3, 1, 5, 0, 4, 2}},
        {"first body", true, {0}},
        {"first, then the last body that took its place", true, {0, 5}},
        {"last, first, a middle body", true, {5, 0, 3}},
    };
    constexpr int kBoxes = 6;
    // Boxes stand 10 apart in x, and a move shifts only z from 0 to 20, so every box has its own
    // start and target spot.
    auto at = [](int i, float z) { return Vec3{10.0f * static_cast<float>(i), 0, z}; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<SceneObject*> boxes;
        for (int i = 0; i < kBoxes; ++i) {
            SceneObject& o = Box("Box" + std::to_string(i), at(i, 0));
            if (c.bodies) Body(o, true);
            boxes.push_back(&o);
        }
        // The boxes take part in a few steps first, so the move below changes objects that physics
        // already knows.
        Steps(3);
        for (int i = 0; i < kBoxes; ++i) boxes[static_cast<size_t>(i)]->SetPosition(at(i, 20));
        std::vector<bool> left(kBoxes, false);
        for (int i : c.leave) {
            left[static_cast<size_t>(i)] = true;
            if (c.bodies) boxes[static_cast<size_t>(i)]->GetComponent<Rigidbody>()->SetEnabled(false);
            else boxes[static_cast<size_t>(i)]->GetComponent<BoxCollider>()->SetEnabled(false);
        }
        Steps(1);
        for (int i = 0; i < kBoxes; ++i) {
            const SceneObject& o = *boxes[static_cast<size_t>(i)];
            // A box whose body went is a static collider at the spot it was moved to.
            const bool there = c.bodies || !left[static_cast<size_t>(i)];
            std::vector<Collider*> expected;
            if (there) expected.push_back(o.GetComponent<BoxCollider>());
            // The small query box fits inside one crate, so the exact match shows that the right
            // box arrived and no other landed there. The next check shows that nothing stayed at
            // the old spot.
            EXPECT_EQ(physics->OverlapBox(at(i, 20), {0.25f, 0.25f, 0.25f}), expected) << o.Name();
            EXPECT_TRUE(physics->OverlapBox(at(i, 0), {0.25f, 0.25f, 0.25f}).empty()) << o.Name();
        }
        EXPECT_EQ(physics->BodyCount(), c.bodies ? kBoxes - c.leave.size() : 0u);
        // All cases share the fixture's world, so it is emptied here, and the collider count
        // confirms that nothing is left for the next case.
        world.UnloadScene(world.ActiveScene());
        Steps(1);
        EXPECT_EQ(physics->ColliderCount(), 0u);
    }
}

TEST_F(PhysicsWorldTest, TearingDownWithLiveBodiesAndContactsIsSafeInEitherPart) {
    // Physics goes first, then the world; and objects destroyed while touching.
    for (int order = 0; order < 2; ++order) {
        auto w = std::make_unique<platform::World>();
        auto p = std::make_unique<PhysicsWorld>(*w);
        SceneObject& floor = w->CreateObject("Floor");
        floor.SetPosition({0, -0.5f, 0});
        floor.AddComponent<BoxCollider>().SetSize({20, 1, 20});
        for (int i = 0; i < 5; ++i) {
            SceneObject& o = w->CreateObject("Crate");
            // The crates start exactly stacked, with centres at 0.5, 1.5 and so on up to 4.5, so
            // there are contacts from the start.
            o.SetPosition({0, 0.5f + static_cast<float>(i), 0});
            o.AddComponent<BoxCollider>();
            o.AddComponent<Rigidbody>();
            o.CreateChild("Sensor").AddComponent<platform::SphereCollider>().SetTrigger(true);
        }
        w->RunFrames(20, w->Time().fixedDeltaTime);
        // Confirms that contacts exist at this moment, otherwise neither teardown order would be
        // tested with live pairs.
        EXPECT_GT(p->ContactPairCount(), 0u);
        if (order == 0) {
            p.reset();
            // Destroying physics must also withdraw it as a service, so that components looking it
            // up get null and not a dangling pointer.
            EXPECT_EQ(w->Service<PhysicsWorld>(), nullptr);
            w->RunFrames(2, w->Time().fixedDeltaTime);  // components outlive physics and keep working
            w.reset();
        } else {
            // Removes the floor from under the resting stack, so its contacts have to end before
            // the whole scene is unloaded.
            w->Destroy(&floor);
            w->RunFrames(2, w->Time().fixedDeltaTime);
            w->UnloadScene(w->ActiveScene());
            w->RunFrames(2, w->Time().fixedDeltaTime);
            EXPECT_EQ(p->ColliderCount(), 0u);
            p.reset();
            w.reset();
        }
    }
}

namespace physics_test {
/// Listens for entering a trigger only.
class EnterOnly : public platform::Component {
    RACER_OBJECT(EnterOnly, platform::Component)

public:
    int entered = 0;
    // Overrides the enter callback and no stay callback, so a pair with only this listener has
    // nobody to report stays to.
    void OnTriggerEnter(platform::Collider&) override { ++entered; }
};
}  // namespace physics_test
RACER_DEFINE_TYPE(physics_test::EnterOnly, "PhysicsTestEnterOnly") {}
using physics_test::EnterOnly;

TEST_F(PhysicsTest, AQuietRestingTriggerPairReportsStayingOnceEitherSideGainsAListener) {
    // Two like pairs far apart, a trigger on a kinematic body resting in a static slab: one gains a listener on
    // the trigger's side, the other on the slab's.
    struct Case {
        const char* slab;
        const char* item;
        float x;
        bool onItem;
    };
    const Case cases[] = {{"SlabA", "ItemA", 0, true}, {"SlabB", "ItemB", 500, false}};
    std::vector<platform::SceneObject*> listeners;
    std::vector<EnterOnly*> enters;
    for (const Case& c : cases) {
        platform::SceneObject& slab = Box(c.slab, {c.x, -0.5f, 0}, {10, 1, 10});
        // The item's underside is at y = -0.1 and the slab's top at 0, so the two overlap by 0.1.
        // The item is kinematic and never moves, which leaves the overlap unchanged.
        platform::SceneObject& item = Box(c.item, {c.x, 0.4f, 0}, {1, 1, 1}, true);
        Body(item, true, false);
        // A side that listens for entering only learns on its first stay that it does not take stays.
        listeners.push_back(c.onItem ? &item : &slab);
        enters.push_back(&listeners.back()->AddComponent<EnterOnly>());
    }
    // Long enough for both pairs to go quiet: each listener has seen its one enter, and no
    // recorder exists yet.
    Steps(30);
    for (EnterOnly* e : enters) EXPECT_EQ(e->entered, 1);
    ASSERT_TRUE(log.empty());
    Record(*listeners[0]);
    Steps(2);
    // One stay per step, starting with the first step after the recorder was added. No enter is
    // repeated for the late listener, since the pair has been touching all along.
    EXPECT_EQ(log, (Log{"ItemA TriggerStay SlabA", "ItemA TriggerStay SlabA"}));
    log.clear();
    Record(*listeners[1]);
    Steps(2);
    // Both pairs now report in every step, and the same order within each step is expected. The
    // second listener sits on the slab, so gaining one on the side without the trigger must wake
    // the pair too.
    EXPECT_EQ(log, (Log{"ItemA TriggerStay SlabA", "SlabB TriggerStay ItemB", "ItemA TriggerStay SlabA",
                        "SlabB TriggerStay ItemB"}));
}
