/*
 * Drives a handler that passes animation requests on to two crew animators, and checks the result
 * on the animators themselves. Most operations only set a trigger, and the state changes in the
 * next frame; die and dance switch the state within the call. A race-start event leads to the same
 * run trigger. The last tests play the shipped animations and measure joint positions, so they
 * depend on the joint names and proportions of the crew and car templates.
 */
#include "vehicle/CharacterAnimationHandler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/Animator.h"
#include "tests/vehicle/VehicleTestWorld.h"

using platform::Animator;
using platform::Ref;
using platform::SceneObject;
using platform::Vec3;
using vehicle_test::Must;
using vehicle_test::VehicleWorld;
using ZentroFramework::Events::GameEvent;

namespace {

// Handler() stores pointers to both animators and the event, so those members must be declared
// before it. Initialisation runs in declaration order.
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
        // Has to be set before the racer is activated again, so that the handler finds its event
        // when it starts listening.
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

// Separates two duties: right after the call the trigger is set but the state is still Idle, and
// one frame later the controller has moved on.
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
        // A new crew for each case, so every operation starts from Idle with no trigger left over.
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

// No frame runs between the call and the checks, so a trigger would not be enough: the state must
// change inside the call and without a blend.
TEST(CharacterAnimationHandlerTest, DieAndDanceSwitchEveryAnimatorInTheSameFrame) {
    for (const char* state : {"Die", "Dance"}) {
        AnimatedCrew crew;
        crew.handler.PlayRunAnimation();
        crew.v.Frame();
        // Converted to std::string because comparing two char pointers would compare addresses,
        // not text.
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

    // Leaves the Run state first; otherwise the check after the second race start would pass even
    // if the event were ignored.
    crew.handler.PlayCarryRunAnimation();
    crew.v.Frame();
    crew.handler.SetEnabled(false);
    crew.onGameStarted.Raise();
    crew.v.Frame();
    EXPECT_EQ(crew.back.CurrentStateName(), "Run") << "the subscription outlives disabling";
}

// If the handler stayed subscribed after its object was gone, the event would call into a
// destroyed component.
TEST(CharacterAnimationHandlerTest, TheRaceStartReactionEndsWhenItsObjectIsDestroyed) {
    AnimatedCrew crew;
    // The fixture's own handler listens to the same event and would set these triggers itself, so
    // its animators are taken away.
    vehicle_test::SetAuthoredField(crew.handler, "animators", std::vector<Ref<Animator>>{});
    SceneObject& other = crew.v.world.CreateObject("OtherHandler");
    other.SetActive(false);
    auto& handler = other.AddComponent<CharacterAnimationHandler>();
    vehicle_test::SetAuthoredField(handler, "animators", std::vector<Ref<Animator>>{&crew.front, &crew.back});
    vehicle_test::SetAuthoredField(handler, "onGameStart", Ref<GameEvent>(&crew.onGameStarted));
    other.SetActive(true);
    crew.v.world.Destroy(&other);
    // The event is raised only after a frame has passed, which gives the destruction time to take
    // effect.
    crew.v.Frame();
    crew.onGameStarted.Raise();
    EXPECT_FALSE(crew.front.IsTriggerSet("Running"));
    EXPECT_FALSE(crew.back.IsTriggerSet("Running"));
}

// An empty list is valid input for the trigger operations as well as the direct switches; the
// crew's animators stay untouched in Idle.
TEST(CharacterAnimationHandlerTest, WithoutAnimatorsEveryOperationDoesNothing) {
    AnimatedCrew crew;
    vehicle_test::SetAuthoredField(crew.handler, "animators", std::vector<Ref<Animator>>{});
    crew.handler.PlayRunAnimation();
    crew.handler.PlayDieAnimation();
    crew.handler.PlayDanceAnimation();
    EXPECT_FALSE(crew.front.IsTriggerSet("Running"));
    EXPECT_EQ(crew.front.CurrentStateName(), "Idle");
}

namespace {

// Searches depth first and returns the first match below root; root itself is not compared. A
// missing name fails through Must with that name. The reference points at an object owned by the
// hierarchy and is valid only while that object exists.
const SceneObject& Joint(const SceneObject& root, std::string_view name) {
    // Held in a std::function because a lambda cannot otherwise call itself by name.
    std::function<const SceneObject*(const SceneObject&)> find = [&](const SceneObject& o) -> const SceneObject* {
        for (const auto& child : o.Children()) {
            if (child->Name() == name) return child.get();
            if (const SceneObject* found = find(*child)) return found;
        }
        return nullptr;
    };
    return Must(find(root), std::string(name).c_str());
}

}  // namespace

TEST(CharacterAnimationHandlerTest, TheShippedCrewSitsOnItsSeatWithItsLegsInsideTheCar) {
    AnimatedCrew crew;
    SceneObject& car = crew.v.Spawn("templates/vehicle/CarBody");
    const SceneObject& seat = Joint(car, "FrontCharacterSitPoint");
    SceneObject& member = crew.front.Owner();
    // Measured before seating, while the crew member stands at height 0, so it is the standing
    // height of the hips above the member's own origin.
    const float standingHips = Joint(member, "Hips").Position().y;
    // Joint hands out const references, but the seat belongs to a car created as non-const, so
    // removing const here is well defined.
    member.SetParent(const_cast<SceneObject*>(&seat), false);
    member.SetLocalPosition({});
    crew.handler.PlayJumpAnimation();
    crew.v.Run(1.0f);
    // Only the jump was requested; the controller has to go on to Sit by itself within the second.
    ASSERT_EQ(crew.front.CurrentStateName(), "Sit");

    const float seatY = seat.Position().y;
    const float hips = Joint(member, "Hips").Position().y;
    EXPECT_LT(hips - seatY, 0.35f) << "the pelvis rests on the cushion";
    EXPECT_GT(hips - seatY, 0.0f);
    // Sitting must lower the hips by more than 0.4 compared with standing on the same spot.
    EXPECT_LT(hips - seatY, standingHips - 0.4f) << "standing it would be at " << standingHips;
    for (const char* side : {"Left", "Right"}) {
        SCOPED_TRACE(side);
        const Vec3 hip = Joint(member, std::string("Hip") + side).Position();
        const Vec3 knee = Joint(member, std::string("Knee") + side).Position();
        const Vec3 shoe = Joint(member, std::string("Shoe") + side).Position();
        EXPECT_GT(knee.z - hip.z, 0.25f) << "the thigh lies forward";
        EXPECT_LT(std::abs(knee.y - hip.y), 0.1f);
        EXPECT_LT(shoe.y, seatY) << "the feet are down in the car, not on the seat";
        EXPECT_GT(shoe.y, 0.5f) << "and not through its floor";
    }
}

TEST(CharacterAnimationHandlerTest, TheShippedCrewRunsWithItsLegsSwingingInTurn) {
    AnimatedCrew crew;
    crew.handler.PlayRunAnimation();
    const SceneObject& member = crew.front.Owner();
    // Starting far below any real offset lets the first frame set both values.
    float leftAhead = -1e9f, rightAhead = -1e9f;
    bool opposite = false;
    for (int i = 0; i < 40; ++i) {
        crew.v.Frame();
        const float hips = Joint(member, "Hips").Position().z;
        // Measured from the hips, so movement of the whole body does not count as leg swing.
        const float left = Joint(member, "KneeLeft").Position().z - hips;
        const float right = Joint(member, "KneeRight").Position().z - hips;
        leftAhead = std::max(leftAhead, left);
        rightAhead = std::max(rightAhead, right);
        // The product is negative only when the knees are on opposite sides of the hips. The
        // margin ignores tiny offsets: 0.15 and -0.1 give -0.015 and count, 0.05 and -0.05 give
        // -0.0025 and do not.
        if (left * right < -0.01f) opposite = true;
    }
    EXPECT_EQ(crew.front.CurrentStateName(), "Run");
    EXPECT_GT(leftAhead, 0.15f);
    EXPECT_GT(rightAhead, 0.15f);
    EXPECT_TRUE(opposite) << "one knee ahead while the other is behind";
}

TEST(CharacterAnimationHandlerTest, TheShippedCrewHoldsACarriedTireInFrontOfItself) {
    AnimatedCrew crew;
    crew.handler.PlayTireRunAnimation();
    crew.v.Run(0.5f);
    const SceneObject& member = crew.front.Owner();
    // The tire point serves as the height the hands must match, within 0.3; no tire is spawned.
    const Vec3 tire = Joint(member, "TirePoint").Position();
    for (const char* side : {"Left", "Right"}) {
        SCOPED_TRACE(side);
        // The forearm's far end: the elbow's joint plus its length down its own axis.
        const SceneObject& elbow = Joint(member, std::string("Elbow") + side);
        // Transforming through the elbow applies the pose reached after half a second, so the
        // result is a world position comparable with torso and tire point.
        const Vec3 hand = elbow.TransformPoint({0, -0.3f, 0});
        EXPECT_GT(hand.z, Joint(member, "Torso").Position().z + 0.25f) << "the hands reach forward";
        EXPECT_NEAR(hand.y, tire.y, 0.3f) << "at the tire's height";
    }
}
