/*
 * Puts a trigger volume at the origin, moves a kinematic racer in and out, and checks when the
 * trigger raisers log and when they invoke. Volume adds the raiser with a listener that notes
 * collider name and frame in calls, and Frames steps the world. A contact passes the switch and
 * the tag filter, is logged at once, and then waits in a timer that no longer depends on the
 * raiser or the collider. Expected frames are therefore the contact frame plus the delay in steps.
 */
#include "framework/raisers/TriggerEventRaiser.h"
#include "platform/reflect/TypeBuilder.h"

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
using platform::Collider;
using platform::LogCapture;
using platform::SceneObject;
using ZentroFramework::EventRaisers::TriggerEventRaiser;
using ZentroFramework::EventRaisers::TriggerEventRaisers::TriggerEnter;
using ZentroFramework::EventRaisers::TriggerEventRaisers::TriggerExit;
using ZentroFramework::EventRaisers::TriggerEventRaisers::TriggerStay;

namespace raiser_test {

/// A wiring target: an operation that takes the collider the raiser passes.
class ColliderSink : public platform::Component {
    RACER_OBJECT(ColliderSink, platform::Component)

public:
    // Stores the name rather than the collider, so the result can be compared whatever happens to
    // the object later.
    void Take(Collider& other) { received.push_back(other.Owner().Name()); }
    std::vector<std::string> received;
};

}  // namespace raiser_test

// Take has to be registered under this name, since the delay test looks it up with FindOperation
// before wiring it.
RACER_DEFINE_TYPE(raiser_test::ColliderSink, "RaiserTestColliderSink") {
    type.Operation("Take", &raiser_test::ColliderSink::Take);
}

namespace {

using raiser_test::ColliderSink;

// The prefix names the base class, while the rest is the dotted name of the concrete raiser.
constexpr const char* kEnterLine =
    "[TriggerEventRaiser]: ZentroFramework.EventRaisers.TriggerEventRaisers.TriggerEnter";

// A trigger volume at the origin with a raiser on it, and a kinematic "racer" that can be moved in and out.
class TriggerEventRaiserTest : public ::testing::Test {
protected:
    // The box reaches 1 unit from the origin along each axis. The listener writes "none" for a
    // null collider, which is how a test sees that the collider was freed during the delay.
    template <class R>
    R& Volume() {
        auto& box = gate.AddComponent<BoxCollider>();
        box.SetSize({2, 2, 2});
        box.SetTrigger(true);
        R& raiser = gate.AddComponent<R>();
        raiser.AddListener(
            [this](Collider* other) { calls.push_back((other ? other->Owner().Name() : "none") + "@" + Now()); });
        return raiser;
    }
    // The default position is inside the volume, so the first frame brings the enter. Being
    // kinematic, the body is not moved by forces and stays where SetPosition puts it.
    SceneObject& Racer(std::string tag = "Untagged", platform::Vec3 at = {0, 0, 0}) {
        SceneObject& o = world.CreateObject("Racer");
        o.SetTag(std::move(tag));
        o.SetPosition(at);
        o.AddComponent<platform::SphereCollider>();
        o.AddComponent<platform::Rigidbody>().SetKinematic(true);
        return o;
    }
    std::string Now() const { return std::to_string(world.Time().frameCount); }
    // Each frame lasts one fixed step, 0.02 s here, so frame numbers stand for physics steps and a
    // delay in seconds converts to a frame count.
    void Frames(int n) { world.RunFrames(n, world.Time().fixedDeltaTime); }
    [[nodiscard]] int Lines(const std::string& text) const {
        int n = 0;
        for (const auto& e : capture.Entries()) n += e.message == text ? 1 : 0;
        return n;
    }

    LogCapture capture;
    platform::World world;
    std::unique_ptr<platform::PhysicsWorld> physics = std::make_unique<platform::PhysicsWorld>(world);
    SceneObject& gate = world.CreateObject("Gate");
    std::vector<std::string> calls;
};

}  // namespace

TEST_F(TriggerEventRaiserTest, AnEnteringColliderWithTheTagLogsAtOnceAndInvokesThroughTheTimer) {
    auto& raiser = Volume<TriggerEnter>();
    raiser.SetTag("Character");
    Racer("Character");
    Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"Racer@1"})) << "even a zero delay fires in the frame of the contact";
    EXPECT_EQ(Lines(kEnterLine), 1);
    // Guards front() against an empty list. The line's context is the raiser's object, not the
    // collider that entered.
    ASSERT_FALSE(capture.Entries().empty());
    EXPECT_EQ(capture.Entries().front().contextName, "Gate");
    Frames(10);
    EXPECT_EQ(calls.size(), 1u) << "enter happens once";
}

TEST_F(TriggerEventRaiserTest, TheTagFilterComparesExactlyAndDefaultsToUntagged) {
    struct Case {
        const char* raiserTag;
        const char* otherTag;
        bool passes;
    };
    const Case cases[] = {{"Untagged", "Untagged", true},
                          {"Untagged", "Character", false},
                          {"Character", "Character", true},
                          {"Character", "character", false},
                          {"Character", "Untagged", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.raiserTag) + " vs " + c.otherTag);
        // Each case gets a fresh world without physics, and the raiser is called by hand, so the
        // tag comparison alone decides the result.
        platform::World w;
        SceneObject& holder = w.CreateObject("Holder");
        auto& raiser = holder.AddComponent<TriggerEnter>();
        // The Untagged rows leave the tag unset, so they test the default rather than a value that
        // was set.
        if (std::string(c.raiserTag) != "Untagged") raiser.SetTag(c.raiserTag);
        EXPECT_EQ(TriggerEnter().Tag(), "Untagged");
        int invoked = 0;
        raiser.AddListener([&](Collider*) { ++invoked; });
        SceneObject& other = w.CreateObject("Other");
        other.SetTag(c.otherTag);
        auto& collider = other.AddComponent<BoxCollider>();
        raiser.RaiseIfTagMatches(collider);
        // The call waits in the timer even without a delay, so a frame has to run before the count
        // is read.
        w.Frame(0.01f);
        EXPECT_EQ(invoked, c.passes ? 1 : 0);
    }
}

TEST_F(TriggerEventRaiserTest, SwitchedOffItNeitherLogsNorInvokes) {
    auto& raiser = Volume<TriggerEnter>();
    EXPECT_TRUE(raiser.IsEnable());
    // The colour follows the switch: green while it is on, red while it is off.
    EXPECT_EQ(raiser.GetColor(), (platform::Color{0, 1, 0, 1}));
    raiser.DisableEvent();
    EXPECT_EQ(raiser.GetColor(), (platform::Color{1, 0, 0, 1}));
    Racer();
    Frames(5);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(capture.Entries().empty());
}

TEST_F(TriggerEventRaiserTest, StayWithADelayInvokesOncePerStepEachADelayLater) {
    auto& raiser = Volume<TriggerStay>();
    // The delays run side by side: a new stay neither restarts nor replaces those already waiting,
    // so five stays give five calls.
    raiser.SetStartDuration(1.0f);
    SceneObject& racer = Racer();
    Frames(6);  // enter at step 1, stays at steps 2..6
    const std::string stayLine = "[TriggerEventRaiser]: ZentroFramework.EventRaisers.TriggerEventRaisers.TriggerStay";
    EXPECT_EQ(Lines(stayLine), 5);
    EXPECT_TRUE(calls.empty());
    // Out of the volume after step 6, so no further stay is logged, but the waiting calls still
    // run. The 60 frames end at frame 66, past the last call at 56.
    racer.SetPosition({0, 10, 0});
    Frames(60);
    // 50 frames per second: each stay at frame f is invoked at frame f + 50.
    EXPECT_EQ(calls, (std::vector<std::string>{"Racer@52", "Racer@53", "Racer@54", "Racer@55", "Racer@56"}));
    EXPECT_EQ(Lines(stayLine), 5);
}

TEST_F(TriggerEventRaiserTest, SwitchingOffOrDestroyingDuringTheDelayDoesNotStopThePendingCall) {
    auto& raiser = Volume<TriggerEnter>();
    // 0.5 s is 25 steps, so the enter at frame 1 is invoked at frame 26.
    raiser.SetStartDuration(0.5f);
    ColliderSink& sink = world.CreateObject("Sink").AddComponent<ColliderSink>();
    // A wired entry beside the run-time listener from Volume, so both kinds are checked on the
    // same pending call.
    raiser.OnHappened().AddWired(&sink, ColliderSink::StaticType().FindOperation("Take"));
    Racer();
    Frames(1);
    raiser.DisableEvent();
    // A second, separate switch: DisableEvent turned off the raiser's own flag, this turns off the
    // component.
    raiser.SetEnabled(false);
    Frames(30);
    EXPECT_EQ(calls, (std::vector<std::string>{"Racer@26"}));
    EXPECT_EQ(sink.received, (std::vector<std::string>{"Racer"}));

    // Destroyed while waiting: the pending call still runs the authored entry and the run-time listener.
    raiser.EnableEvent();
    // EnableEvent restored the flag alone. The component stays disabled by SetEnabled(false), and
    // the contact below is still expected to raise.
    SceneObject& second = Racer();
    second.SetName("Second");
    // Moved away before a frame has run, so the next one sees it outside and its return is a fresh
    // enter, at frame 33.
    second.SetPosition({0, 10, 0});
    Frames(1);
    second.SetPosition({0, 0, 0});
    Frames(1);
    // The references gate and raiser must not be used from here on. The pending call falls due at
    // frame 58, within the 30 frames that follow.
    world.Destroy(&gate);
    Frames(30);
    EXPECT_EQ(sink.received, (std::vector<std::string>{"Racer", "Second"}));
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].rfind("Second@", 0), 0u) << calls[1];
}

TEST_F(TriggerEventRaiserTest, AColliderFreedDuringTheDelayIsPassedAsNoneAndTheCallbacksStillRun) {
    auto& raiser = Volume<TriggerEnter>();
    raiser.SetStartDuration(0.5f);
    SceneObject& racer = Racer();
    Frames(1);
    EXPECT_EQ(Lines(kEnterLine), 1);
    // The pending call does not keep the racer alive; it still runs at frame 26 and hands the
    // listener a null pointer.
    world.Destroy(&racer);
    Frames(40);
    EXPECT_EQ(calls, (std::vector<std::string>{"none@26"}));
}

TEST_F(TriggerEventRaiserTest, ExitRaisesWhenTheColliderLeaves) {
    Volume<TriggerExit>();
    SceneObject& racer = Racer();
    // These frames bring the enter and the stays, which this raiser must ignore; step 4 is the
    // first to find the racer outside.
    Frames(3);
    EXPECT_TRUE(calls.empty());
    racer.SetPosition({0, 10, 0});
    Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"Racer@4"}));
}

TEST_F(TriggerEventRaiserTest, ListenersCanBeRemovedAndTheFieldsAreRegistered) {
    auto& raiser = gate.AddComponent<TriggerEnter>();
    int invoked = 0;
    auto listening = raiser.AddListener([&](Collider*) { ++invoked; });
    raiser.RemoveListener(listening);
    auto& collider = world.CreateObject("Other").AddComponent<BoxCollider>();
    // Both sides carry the default tag, so the filter lets this through and the removed listener
    // is what keeps the count at 0.
    raiser.RaiseIfTagMatches(collider);
    Frames(1);
    EXPECT_EQ(invoked, 0);

    const auto& type = TriggerEnter::StaticType();
    EXPECT_TRUE(type.IsA(TriggerEventRaiser::StaticType()));
    EXPECT_TRUE(type.IsA(ZentroFramework::EventRaisers::EventRaiser::StaticType()));
    std::vector<std::string> names;
    // The walk goes from TriggerEnter up through its bases, so the expected list has the most
    // derived type's fields first. Adding or renaming a field breaks it, and so can moving one to
    // another class in the chain.
    for (const auto* t = &type; t; t = t->base)
        for (const auto& f : t->fields) names.push_back(f.name);
    EXPECT_EQ(names, (std::vector<std::string>{"isEnable", "startDuration", "onHappened", "tag"}));
    for (const char* op : {"RaiseIfTagMatches", "EnableEvent", "DisableEvent"})
        EXPECT_NE(type.FindOperation(op), nullptr) << op;
    EXPECT_NE(platform::reflect::TypeRegistry::Instance().Find("TriggerStay"), nullptr);
}
