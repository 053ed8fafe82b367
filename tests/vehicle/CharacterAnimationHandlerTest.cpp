#include "vehicle/CharacterAnimationHandler.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/animation/Animator.h"
#include "tests/vehicle/VehicleTestWorld.h"

using platform::Animator;
using platform::Ref;
using platform::SceneObject;
using vehicle_test::Must;
using vehicle_test::VehicleWorld;
using ZentroFramework::Events::GameEvent;

namespace {

struct AnimatedCrew {
    VehicleWorld v;
    GameEvent& onGameStarted = Must(v.Asset<GameEvent>("events/onGameStarted"), "race-start event");
    SceneObject& racer = v.world.CreateObject("Racer");
    Animator& front = Model("Front");
    Animator& back = Model("Back");
    CharacterAnimationHandler& handler = Handler();

    Animator& Model(const char* name) {
        SceneObject& member = v.Spawn("templates/vehicle/CrewMember", {}, &racer);
        member.SetName(name);
        return Must(member.GetComponent<Animator>(), "crew animator");
    }
    CharacterAnimationHandler& Handler() {
        // Configured before it is enabled, as a loaded scene is.
        racer.SetActive(false);
        auto& h = racer.AddComponent<CharacterAnimationHandler>();
        vehicle_test::SetAuthoredField(h, "animators", std::vector<Ref<Animator>>{&front, &back});
        vehicle_test::SetAuthoredField(h, "onGameStart", Ref<GameEvent>(&onGameStarted));
        racer.SetActive(true);
        return h;
    }
};

}  // namespace

TEST(CharacterAnimationHandlerTest, ContentSetsTheAuthoredFieldsUnderTheirNamesInDeclaredOrder) {
    EXPECT_EQ(vehicle_test::OwnFieldNames(CharacterAnimationHandler::StaticType()),
              (std::vector<std::string>{"animators", "onGameStart"}));
    EXPECT_EQ(vehicle_test::MissingOperations(
                  CharacterAnimationHandler::StaticType(),
                  {"PlayRunAnimation", "PlayJumpAnimation", "JumpToDefault", "PlayCarryRunAnimation",
                   "PlayTireRunAnimation", "PlayDieAnimation", "PlayDanceAnimation"}),
              std::vector<std::string>{});
}

TEST(CharacterAnimationHandlerTest, EachTriggerOperationSetsItsTriggerOnEveryAnimatorAndTheControllerTakesIt) {
    struct Case {
        std::function<void(CharacterAnimationHandler&)> operation;
        const char* trigger;
        const char* stateAfterwards;
    };
    const Case cases[] = {
        {[](CharacterAnimationHandler& h) { h.PlayRunAnimation(); }, "Running", "Run"},
        {[](CharacterAnimationHandler& h) { h.PlayJumpAnimation(); }, "Jump", "Jump"},
        {[](CharacterAnimationHandler& h) { h.JumpToDefault(); }, "JumpToDefault", "JumpToDefault"},
        {[](CharacterAnimationHandler& h) { h.PlayCarryRunAnimation(); }, "CarryRun", "CarryRun"},
        {[](CharacterAnimationHandler& h) { h.PlayTireRunAnimation(); }, "TireRun", "TireRun"},
    };
    for (const Case& c : cases) {
        AnimatedCrew crew;
        crew.v.Frame();
        c.operation(crew.handler);
        for (Animator* a : {&crew.front, &crew.back}) {
            EXPECT_TRUE(a->IsTriggerSet(c.trigger)) << c.trigger;
            EXPECT_EQ(a->CurrentStateName(), "Idle")
                << c.trigger << ": the animator's own transition changes the state";
        }
        crew.v.Frame();
        for (Animator* a : {&crew.front, &crew.back}) EXPECT_EQ(a->CurrentStateName(), c.stateAfterwards) << c.trigger;
    }
}

TEST(CharacterAnimationHandlerTest, DieAndDanceSwitchEveryAnimatorInTheSameFrame) {
    for (const char* state : {"Die", "Dance"}) {
        AnimatedCrew crew;
        crew.handler.PlayRunAnimation();
        crew.v.Frame();
        if (std::string(state) == "Die") crew.handler.PlayDieAnimation();
        else crew.handler.PlayDanceAnimation();
        EXPECT_EQ(crew.front.CurrentStateName(), state);
        EXPECT_EQ(crew.back.CurrentStateName(), state);
        EXPECT_FALSE(crew.front.IsInTransition());
    }
}

TEST(CharacterAnimationHandlerTest, EveryRaceStartSetsTheRunTriggerOnEveryAnimatorEvenWhileDisabled) {
    AnimatedCrew crew;
    crew.v.Frame();
    crew.onGameStarted.Raise();
    EXPECT_TRUE(crew.front.IsTriggerSet("Running"));
    EXPECT_TRUE(crew.back.IsTriggerSet("Running"));
    crew.v.Frame();
    EXPECT_EQ(crew.front.CurrentStateName(), "Run");

    crew.handler.PlayCarryRunAnimation();
    crew.v.Frame();
    crew.handler.SetEnabled(false);
    crew.onGameStarted.Raise();
    crew.v.Frame();
    EXPECT_EQ(crew.back.CurrentStateName(), "Run") << "the subscription outlives disabling";
}

TEST(CharacterAnimationHandlerTest, TheRaceStartReactionEndsWhenItsObjectIsDestroyed) {
    AnimatedCrew crew;
    vehicle_test::SetAuthoredField(crew.handler, "animators", std::vector<Ref<Animator>>{});
    SceneObject& other = crew.v.world.CreateObject("OtherHandler");
    other.SetActive(false);
    auto& handler = other.AddComponent<CharacterAnimationHandler>();
    vehicle_test::SetAuthoredField(handler, "animators", std::vector<Ref<Animator>>{&crew.front, &crew.back});
    vehicle_test::SetAuthoredField(handler, "onGameStart", Ref<GameEvent>(&crew.onGameStarted));
    other.SetActive(true);
    crew.v.world.Destroy(&other);
    crew.v.Frame();
    crew.onGameStarted.Raise();
    EXPECT_FALSE(crew.front.IsTriggerSet("Running"));
    EXPECT_FALSE(crew.back.IsTriggerSet("Running"));
}

TEST(CharacterAnimationHandlerTest, WithoutAnimatorsEveryOperationDoesNothing) {
    AnimatedCrew crew;
    vehicle_test::SetAuthoredField(crew.handler, "animators", std::vector<Ref<Animator>>{});
    crew.handler.PlayRunAnimation();
    crew.handler.PlayDieAnimation();
    crew.handler.PlayDanceAnimation();
    EXPECT_FALSE(crew.front.IsTriggerSet("Running"));
    EXPECT_EQ(crew.front.CurrentStateName(), "Idle");
}
