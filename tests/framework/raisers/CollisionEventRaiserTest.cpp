/*
 * Moves a car into a wall under simulated physics and checks what the collision raisers on the
 * wall log and invoke. Wall and Car build the two parties and Frames advances the physics steps.
 * The listener added by Wall fills calls with name and frame, and records with the contact itself.
 * The log line is written at the contact, while listeners run after the raiser's start duration,
 * so the tests compare both at chosen frames.
 */
#include "framework/raisers/CollisionEventRaiser.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/log/Logger.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

using platform::BoxCollider;
using platform::Collision;
using platform::LogCapture;
using platform::SceneObject;
using ZentroFramework::EventRaisers::CollisionEventRaiser;
using ZentroFramework::EventRaisers::CollisionEventRaisers::CollisionEnter;
using ZentroFramework::EventRaisers::CollisionEventRaisers::CollisionExit;
using ZentroFramework::EventRaisers::CollisionEventRaisers::CollisionStay;

namespace {

std::string OwnerName(const platform::Component* c) { return c ? c->Owner().Name() : std::string("(none)"); }

// A wall with a raiser, and a car body (tagged on its body object) whose touching collider sits on an untagged child.
class CollisionEventRaiserTest : public ::testing::Test {
protected:
    // Centred on x = 2 and 1 wide, the box has its near face at x = 1.5. The listener copies the
    // record because the tests read it after the callback has returned.
    template <class R>
    R& Wall() {
        wall.SetPosition({2, 0, 0});
        wall.AddComponent<BoxCollider>().SetSize({1, 4, 4});
        R& raiser = wall.AddComponent<R>();
        raiser.OnHappened().AddListener([this](const Collision& c) {
            calls.push_back((c.sceneObject ? c.sceneObject->Name() : std::string("?")) + "@" +
                            std::to_string(world.Time().frameCount));
            records.push_back(c);
        });
        return raiser;
    }
    // The sphere of radius 0.5 starts at the origin, so its front is 1.0 short of the wall; at 3
    // units per second it touches after about a third of a second. Gravity is off so that the path
    // stays level.
    SceneObject& Car(std::string tag) {
        SceneObject& car = world.CreateObject("Car");
        car.SetTag(std::move(tag));
        auto& body = car.AddComponent<platform::Rigidbody>();
        body.SetUseGravity(false);
        SceneObject& bumper = car.CreateChild("Bumper");
        bumper.AddComponent<platform::SphereCollider>().SetRadius(0.5f);
        body.SetVelocity({3, 0, 0});
        return car;
    }
    void Frames(int n) { world.RunFrames(n, world.Time().fixedDeltaTime); }
    // Counts whole-message matches, so the expected line has to be given complete.
    [[nodiscard]] int Lines(const std::string& text) const {
        int n = 0;
        for (const auto& e : capture.Entries()) n += e.message == text ? 1 : 0;
        return n;
    }

    LogCapture capture;
    platform::World world;
    // Declared after the world it is built on, so it is destroyed before that world.
    std::unique_ptr<platform::PhysicsWorld> physics = std::make_unique<platform::PhysicsWorld>(world);
    SceneObject& wall = world.CreateObject("Wall");
    std::vector<std::string> calls;
    std::vector<Collision> records;
};

}  // namespace

TEST_F(CollisionEventRaiserTest, TheTagIsReadFromTheOtherBodysObjectNotTheTouchingChild) {
    auto& raiser = Wall<CollisionEnter>();
    raiser.SetTag("CarBody");
    Car("CarBody");
    // 50 steps of 0.02 s make one second, well past the contact at about 0.33 s, so a repeated
    // enter would show up as a second call.
    Frames(50);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].substr(0, 4), "Car@");
    EXPECT_EQ(Lines("[CollisionEventRaiser]: ZentroFramework.EventRaisers.CollisionEventRaisers.CollisionEnter"), 1);
    const Collision& c = records.front();
    EXPECT_EQ(OwnerName(c.collider), "Bumper");
    EXPECT_EQ(OwnerName(c.rigidbody), "Car");
    EXPECT_GT(c.ContactCount(), 0u);
    EXPECT_NEAR(c.relativeVelocity.x, 3.0f, 0.01f) << "the car's velocity minus the static wall's";
}

TEST_F(CollisionEventRaiserTest, AnUntaggedBodyDoesNotPassATagFilterEvenWithATaggedChild) {
    auto& raiser = Wall<CollisionEnter>();
    raiser.SetTag("CarBody");
    SceneObject& car = Car("Untagged");
    car.Find("Bumper")->SetTag("CarBody");
    Frames(50);
    EXPECT_TRUE(calls.empty());
    // The log is empty too, so the tag filter has to run before the line is written.
    EXPECT_TRUE(capture.Entries().empty());
}

TEST_F(CollisionEventRaiserTest, StayRaisesEachStepWithTheDelayAndExitOnceTheContactEnds) {
    auto& stay = Wall<CollisionStay>();
    // 0.1 s is five steps of 0.02 s, so a stay at step 2 is invoked at frame 7.
    stay.SetStartDuration(0.1f);
    auto& exit = wall.AddComponent<CollisionExit>();
    std::vector<std::string> exits;
    exit.OnHappened().AddListener([&](const Collision& c) { exits.push_back(c.sceneObject->Name()); });
    SceneObject& car = Car("Untagged");
    car.GetComponent<platform::Rigidbody>()->SetVelocity({0, 0, 0});
    car.SetPosition({1.05f, 0, 0});  // resting against the wall's face
    // The sphere's front at 1.55 overlaps the face at 1.5, so step 1 is the enter and steps 2, 3
    // and 4 are stays.
    Frames(4);
    const std::string line = "[CollisionEventRaiser]: ZentroFramework.EventRaisers.CollisionEventRaisers.CollisionStay";
    EXPECT_EQ(Lines(line), 3) << "stays at steps 2..4";
    EXPECT_TRUE(calls.empty()) << "not before the delay";
    Frames(5);
    EXPECT_EQ(calls, (std::vector<std::string>{"Car@7", "Car@8", "Car@9"}));
    car.SetPosition({-5, 0, 0});
    Frames(1);
    EXPECT_EQ(exits, (std::vector<std::string>{"Car"}));
    // A lower bound, because later stays are waiting as well: the one from step 5 falls due in
    // frame 10, after the exact comparison above.
    EXPECT_TRUE(calls.size() >= 3u);
}

TEST_F(CollisionEventRaiserTest, SwitchedOffItIgnoresContactsAndTheRecordOutlivesTheOtherParty) {
    auto& raiser = Wall<CollisionEnter>();
    raiser.DisableEvent();
    EXPECT_EQ(raiser.GetColor(), (platform::Color{1, 0, 0, 1}));
    SceneObject& car = Car("Untagged");
    // The contact begins during these frames, so enabling the raiser later brings no second enter
    // and records holds the hand-made call alone.
    Frames(50);
    EXPECT_TRUE(calls.empty());

    // Called by hand with a record whose car is destroyed before the delay ends.
    raiser.EnableEvent();
    raiser.SetStartDuration(0.2f);
    Collision record;
    record.sceneObject = &car;
    record.rigidbody = car.GetComponent<platform::Rigidbody>();
    raiser.RaiseIfTagMatches(record);
    // 0.2 s is ten steps, so the call is still pending here and the 20 frames below run past it.
    world.Destroy(&car);
    Frames(20);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].sceneObject.Get(), nullptr) << "the record reads null instead of dangling";
    EXPECT_EQ(records[0].rigidbody.Get(), nullptr);

    const auto& type = CollisionEnter::StaticType();
    EXPECT_TRUE(type.IsA(CollisionEventRaiser::StaticType()));
    EXPECT_NE(type.FindOperation("RaiseIfTagMatches"), nullptr);
    EXPECT_NE(type.FindField("onHappened"), nullptr);
    EXPECT_NE(platform::reflect::TypeRegistry::Instance().Find("CollisionExit"), nullptr);
}
