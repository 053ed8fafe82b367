/*
 * Checks which contact callbacks follow when a collider, its object or its body changes during or
 * between contacts. The callbacks come from the next physics step and not from the change itself,
 * so the tests make a change, run Steps and compare the log. The recorders of a test share that
 * log in order of arrival; For picks out one receiver and folds repeated Stay lines. Clearing the
 * log first keeps earlier contacts out of the comparison.
 */
#include "platform/physics/Collider.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/reflect/FieldAccess.h"
#include "tests/platform/physics/PhysicsTestWorld.h"

using physics_test::For;
using physics_test::Log;
using physics_test::PhysicsTest;
using platform::BoxCollider;
using platform::Rigidbody;
using platform::SceneObject;
using platform::SphereCollider;
using platform::Vec3;

namespace {

// A kinematic "racer" body parked inside a static trigger "pickup".
class ColliderTest : public PhysicsTest {
protected:
    // No step runs here, so the overlap is first noticed, and TriggerEnter sent, in the first step
    // of each test. The racer's body is kinematic, so gravity does not pull it out of the pickup.
    void SetUp() override {
        pickup = &Box("Pickup", {0, 0, 0}, {2, 2, 2}, true);
        Record(*pickup);
        racer = &Box("Racer", {0, 0, 0});
        body = &Body(*racer, true);
        Record(*racer);
    }
    SceneObject* pickup = nullptr;
    SceneObject* racer = nullptr;
    Rigidbody* body = nullptr;
};

}  // namespace

TEST_F(ColliderTest, DisablingAColliderMidOverlapGivesExitAtTheNextStepAndEnablingEntersAgain) {
    Steps(3);
    log.clear();
    pickup->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_TRUE(log.empty()) << "nothing is called from inside SetEnabled";
    Steps(1);
    EXPECT_EQ(log, (Log{"Pickup TriggerExit Racer", "Racer TriggerExit Pickup"}));
    log.clear();
    Steps(3);
    EXPECT_TRUE(log.empty());
    pickup->GetComponent<BoxCollider>()->SetEnabled(true);
    Steps(1);
    EXPECT_EQ(log, (Log{"Pickup TriggerEnter Racer", "Racer TriggerEnter Pickup"}));
}

TEST_F(ColliderTest, DeactivatingTheObjectEndsItsContactsLikeDisabling) {
    Steps(2);
    log.clear();
    racer->SetActive(false);
    Steps(1);
    EXPECT_EQ(For(log, "Pickup"), (Log{"Pickup TriggerExit Racer"}));
}

TEST_F(ColliderTest, AFreedColliderGetsNoExitAndNoneIsSentAboutIt) {
    Steps(2);
    log.clear();
    world.Destroy(racer);
    Steps(1);  // the step runs before the end-of-frame destruction
    // The racer is still whole during this step, so the pair gets a normal Stay. It is freed when
    // the frame ends, and the pair then vanishes without an Exit.
    EXPECT_EQ(log, (Log{"Pickup TriggerStay Racer", "Racer TriggerStay Pickup"}));
    log.clear();
    Steps(3);
    // gtest evaluates the streamed part only when the check fails, so front() is not called on an
    // empty log.
    EXPECT_TRUE(log.empty()) << log.front();
}

TEST_F(ColliderTest, SwitchingATriggerToSolidEndsTheTriggerContact) {
    // Centre -1.5 plus half the height of 2 puts the top at -0.5, level with the underside of the
    // racer's unit box.
    pickup->SetPosition({0, -1.5f, 0});  // the racer now rests on the pickup's top
    body->SetKinematic(false);
    // A trigger does not hold the racer up, so these steps let it sink in and give the pair a
    // contact to end.
    Steps(10);
    log.clear();
    pickup->GetComponent<BoxCollider>()->SetTrigger(false);
    Steps(1);
    EXPECT_EQ(For(log, "Pickup").front(), "Pickup TriggerExit Racer");
    Steps(40);
    EXPECT_NEAR(racer->Position().y, 0.0f, 0.1f) << "the solid pickup holds the racer up";
    EXPECT_EQ(For(log, "Pickup"),
              (Log{"Pickup TriggerExit Racer", "Pickup CollisionEnter Racer", "Pickup CollisionStay Racer"}));
}

TEST_F(ColliderTest, AColliderOnAChildReportsToItsOwnObjectAndToTheBodysObject) {
    // With the racer's own box off, only the child's sphere can touch the pickup, while the body
    // stays on the racer two levels up.
    racer->GetComponent<BoxCollider>()->SetEnabled(false);
    SceneObject& crew = racer->CreateChild("Crew");
    SceneObject& character = crew.CreateChild("Character");
    character.AddComponent<SphereCollider>().SetRadius(0.3f);
    Record(character);
    Steps(1);
    EXPECT_EQ(log,
              (Log{"Pickup TriggerEnter Character", "Character TriggerEnter Pickup", "Racer TriggerEnter Pickup"}));
    EXPECT_EQ(character.GetComponent<SphereCollider>()->AttachedRigidbody(), body);
}

TEST_F(ColliderTest, ACollisionOnAChildNamesTheBodyAndReportsToTheBodysObject) {
    Ground();
    pickup->SetActive(false);
    racer->GetComponent<BoxCollider>()->SetEnabled(false);
    SceneObject& wheel = racer->CreateChild("Wheel");
    // 0.2 down plus the radius of 0.3 puts the lowest point 0.5 below the racer, which is the
    // height it comes to rest at.
    wheel.SetLocalPosition({0, -0.2f, 0});
    wheel.AddComponent<SphereCollider>().SetRadius(0.3f);
    racer->SetPosition({0, 2, 0});
    body->SetKinematic(false);
    auto& groundRecorder = Record(*world.ActiveScene().Find("Ground"));
    Steps(60);
    EXPECT_EQ(For(log, "Racer").front(), "Racer CollisionEnter Ground");
    ASSERT_FALSE(groundRecorder.collisions.empty());
    // Seen from the ground, collider is the wheel's own sphere, while rigidbody and sceneObject
    // name the racer that carries it.
    const platform::Collision& c = groundRecorder.collisions.front();
    EXPECT_EQ(c.rigidbody.Get(), body);
    EXPECT_EQ(c.collider.Get(), wheel.GetComponent<SphereCollider>());
    EXPECT_EQ(c.sceneObject.Get(), racer) << "the other party's body object";
    EXPECT_NEAR(racer->Position().y, 0.5f, 0.05f);
}

TEST_F(ColliderTest, AStaticColliderFollowsItsObject) {
    Steps(2);
    log.clear();
    pickup->SetPosition({10, 0, 0});  // moved away, as a tween would
    Steps(1);
    EXPECT_EQ(For(log, "Pickup"), (Log{"Pickup TriggerExit Racer"}));
    SceneObject& holder = world.CreateObject("Holder");
    // The holder is still at the origin, so the pickup stays at x = 10. Moving the holder by -10
    // then carries it to 0 without a call on the pickup itself.
    pickup->SetParent(&holder);
    holder.SetPosition({-10, 0, 0});  // its parent brings it back
    Steps(1);
    EXPECT_EQ(For(log, "Pickup").back(), "Pickup TriggerEnter Racer");
}

TEST_F(ColliderTest, ChangingTheLayerToAnIgnoredOneEndsTheContact) {
    // Both objects are on layer 0 for now, so the pair still meets until the pickup changes to
    // layer 9.
    physics->IgnoreLayerCollision(0, 9);
    Steps(2);
    log.clear();
    pickup->SetLayer(9);
    Steps(2);
    EXPECT_EQ(For(log, "Pickup"), (Log{"Pickup TriggerExit Racer"}));
    pickup->SetLayer(0);
    Steps(1);
    EXPECT_EQ(For(log, "Pickup").back(), "Pickup TriggerEnter Racer");
}

TEST_F(ColliderTest, ATriggerMeetsNothingWithoutABodyOnEitherSide) {
    Steps(1);
    log.clear();
    // The wall spans z from 0 to 1 and so lies within the pickup, which reaches to 1. Neither has
    // a body; the racer has one, so its Stay goes on.
    Box("Wall", {0, 0, 0.5f});
    Steps(3);
    EXPECT_TRUE(For(log, "Wall").empty());
    EXPECT_EQ(For(log, "Pickup"), (Log{"Pickup TriggerStay Racer"})) << "the static wall inside it is not reported";
}

TEST_F(ColliderTest, ScaleAndSizeChangesReshapeTheVolume) {
    SceneObject& box = *pickup;
    Steps(1);
    log.clear();
    box.SetLocalScale({0.1f, 0.1f, 0.1f});  // the trigger is now 0.2 wide, the racer's box still overlaps it
    // The racer's box now starts at z = 0.3 and the shrunken trigger ends at 0.1, so they part.
    racer->SetPosition({0, 0, 0.8f});
    Steps(1);
    EXPECT_EQ(For(log, "Pickup"), (Log{"Pickup TriggerExit Racer"}));
    // Size 20 times the scale of 0.1 is 2, so the trigger reaches to z = 1 again and past the
    // racer's near side at 0.3.
    pickup->GetComponent<BoxCollider>()->SetSize({20, 20, 20});
    Steps(1);
    EXPECT_EQ(For(log, "Pickup").back(), "Pickup TriggerEnter Racer");
}

// Fields written by name on a live collider that rests, as tools do, are seen by the next step as their setters are.
TEST_F(ColliderTest, FieldsWrittenByNameOnARestingColliderReachTheNextStep) {
    struct Write {
        const char* what;
        std::function<platform::Status(platform::FieldAccess& fields)> apply;
    };
    const std::vector<Write> writes = {
        {"isTrigger off", [](platform::FieldAccess& f) { return f.Set("isTrigger", false); }},
        {"center away",
         [](platform::FieldAccess& f) {
             return f.Set("center", Vec3{0, 0, 10});
         }},
        {"size shrunk",
         [](platform::FieldAccess& f) {
             return f.Set("size", Vec3{0.01f, 0.01f, 0.01f});
         }},
    };
    for (const Write& write : writes) {
        SCOPED_TRACE(write.what);
        // Each case needs an unchanged pickup. The step lets the end-of-frame destruction finish
        // before a new one is made.
        world.Destroy(pickup);
        Steps(1);
        pickup = &Box("Pickup", {0, 0, 3}, {2, 2, 2}, true);
        Record(*pickup);
        // The racer spans z from 1.9 to 2.9 and the pickup starts at 2, so they overlap by 0.9.
        // Shrunk to 0.01, the pickup starts at 2.995 and is clear.
        racer->SetPosition({0, 0, 2.4f});  // inside the pickup's edge, clear of the shrunk one
        Steps(5);                          // both rest
        log.clear();
        platform::FieldAccess fields(*pickup->GetComponent<BoxCollider>());
        ASSERT_TRUE(write.apply(fields));
        Steps(1);
        EXPECT_EQ(For(log, "Pickup").front(), "Pickup TriggerExit Racer");
    }
}

TEST_F(ColliderTest, ContactsReachDisabledComponentsToo) {
    // As in the engines the content comes from: a disabled behaviour still hears contacts and may re-enable itself.
    pickup->GetComponent<physics_test::ContactRecorder>()->SetEnabled(false);
    Steps(1);
    EXPECT_EQ(For(log, "Pickup"), (Log{"Pickup TriggerEnter Racer"}));
}
