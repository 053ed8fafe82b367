// Tagged contact raisers with a delay, loaded from a scene as an author writes them: the delayed call runs whatever
// happened in between to the other body or to the raiser itself.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/events/GameEventBase.h"
#include "framework/raisers/CollisionEventRaiser.h"
#include "framework/raisers/TriggerEventRaiser.h"
#include "platform/content/ContentLoader.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "tests/platform/content/ContentFixture.h"

using namespace platform;
using platform::content::ContentErrors;
using platform::content::ContentLoader;
using ZentroFramework::EventRaisers::CollisionEventRaiser;
using ZentroFramework::EventRaisers::TriggerEventRaiser;
using ZentroFramework::Events::GameEvent;

namespace {

std::string Errors(const ContentErrors& errors) {
    std::string out;
    for (const auto& e : errors) out += e.ToString() + "\n";
    return out;
}

// A "Gate" at the origin carrying the raiser `raiserType` (a trigger volume for trigger raisers, a solid box for
// collision raisers), tagged for "Player", 0.5 s delay; its list raises `events/hit` and then `events/second`.
// Bodies are made in code and moved onto it.
class DelayedContactWiringTest : public ::testing::TestWithParam<const char*> {
protected:
    void Load() {
        const bool trigger = std::string(GetParam()).rfind("Trigger", 0) == 0;
        files["assets/events/hit.asset.json"] = R"({"format": 1, "type": "GameEvent"})";
        files["assets/events/second.asset.json"] = R"({"format": 1, "type": "GameEvent"})";
        files["scenes/Level2.scene.json"] = std::string(R"({"format": 1, "name": "Level2", "objects": [
            {"name": "Gate", "components": [
                {"type": "BoxCollider", "fields": {"size": [2, 2, 2], "isTrigger": )") +
                                            (trigger ? "true" : "false") + R"(}},
                {"type": ")" + GetParam() + R"(", "fields": {"tag": "Player", "startDuration": 0.5, "onHappened": [
                    {"target": {"asset": "events/hit"}, "operation": "Raise"},
                    {"target": {"asset": "events/second"}, "operation": "Raise"}]}}]}]})";
        loader = std::make_unique<ContentLoader>(world, content_test::ToSource(files));
        scene = loader->LoadScene("Level2", 2, errors);
        ASSERT_NE(scene, nullptr) << Errors(errors);
        for (auto [path, count] : {std::pair{"events/hit", &hits}, std::pair{"events/second", &seconds}}) {
            auto* event = loader->LoadAsset<GameEvent>(path, errors);
            ASSERT_NE(event, nullptr) << Errors(errors);
            subscriptions.push_back(event->AddListener(GameEvent::Action([count] { ++*count; })));
        }
        gate = scene->Find("Gate");
        ASSERT_NE(gate, nullptr);
    }
    // A tagged body that reaches the gate within the next frame.
    SceneObject& Body() {
        SceneObject& o = world.CreateObject("Body");
        o.SetTag("Player");
        o.SetPosition({1.6f, 0, 0});
        o.AddComponent<SphereCollider>().SetRadius(0.5f);
        auto& body = o.AddComponent<Rigidbody>();
        body.SetUseGravity(false);
        body.SetVelocity({-3, 0, 0});
        return o;
    }
    void Frames(int n) { world.RunFrames(n, world.Time().fixedDeltaTime); }
    // Runs frames until the raiser logged its contact (it logs at the contact, before the delay).
    bool UntilContact(int maxFrames = 20) {
        for (int i = 0; i < maxFrames; ++i) {
            Frames(1);
            for (const auto& e : capture.Entries())
                if (e.message.find("EventRaiser]: ") != std::string::npos) return true;
        }
        return false;
    }

    LogCapture capture;
    content_test::Files files = content_test::BaseFiles();
    World world;
    std::unique_ptr<PhysicsWorld> physics = std::make_unique<PhysicsWorld>(world);
    std::unique_ptr<ContentLoader> loader;
    ContentErrors errors;
    Scene* scene = nullptr;
    SceneObject* gate = nullptr;
    std::vector<rx::Subscription> subscriptions;
    int hits = 0;
    int seconds = 0;
};

template <class F>
void ForRaiser(SceneObject& gate, F f) {
    if (auto* t = gate.GetComponent<TriggerEventRaiser>()) f(*t);
    else if (auto* c = gate.GetComponent<CollisionEventRaiser>()) f(*c);
}

}  // namespace

TEST_P(DelayedContactWiringTest, InvokesAfterTheDelayWhenTheOtherBodyWasDestroyedMeanwhile) {
    Load();
    SceneObject& body = Body();
    ASSERT_TRUE(UntilContact());
    world.Destroy(&body);
    Frames(5);
    EXPECT_EQ(hits, 0) << "not before the delay";
    Frames(30);
    EXPECT_GE(hits, 1);
    EXPECT_EQ(seconds, hits);
}

TEST_P(DelayedContactWiringTest, InvokesAfterTheRaiserItselfWasDestroyedWithItsRunTimeListenersAndLateSwitches) {
    Load();
    int runTime = 0;
    ForRaiser(*gate, [&](auto& raiser) {
        using R = std::remove_reference_t<decltype(raiser)>;
        using Arg = std::conditional_t<std::is_same_v<R, TriggerEventRaiser>, Collider*, const Collision&>;
        raiser.OnHappened().AddListener([&runTime](Arg) { ++runTime; });
    });
    SceneObject& body = Body();
    ASSERT_TRUE(UntilContact());
    // After the contact, before the call: the second wired entry is switched off, then the raiser goes.
    ForRaiser(*gate, [](auto& raiser) { raiser.OnHappened().SetWiredEnabled(1, false); });
    world.Destroy(gate);
    world.Destroy(&body);
    Frames(40);
    EXPECT_GE(hits, 1);
    EXPECT_EQ(runTime, hits) << "the run-time listener of the pending call survives the raiser";
    EXPECT_EQ(seconds, 0) << "the on/off state is read when the call is made";
}

INSTANTIATE_TEST_SUITE_P(Raisers, DelayedContactWiringTest,
                         ::testing::Values("TriggerEnter", "TriggerStay", "CollisionEnter", "CollisionStay"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });
