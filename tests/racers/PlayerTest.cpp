/*
 * Sends a racer down a straight track with pickups and cones at known distances, then checks what
 * it takes, what each hit costs it and how a win or a loss stops it. Each test builds its own race
 * and nothing moves until it runs frames, so a check sees the state of the frame that met the
 * awaited condition. The recorded reaction list proves the exact order of gains and losses, while
 * parents, tags and active flags show where the parts ended up. Races begin with StartRace(); the
 * layer test reads the collision settings without it.
 */
#include "racers/Player.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/animation/Animator.h"
#include "platform/physics/PhysicsWorld.h"
#include "tests/racers/RaceSceneFixture.h"
#include "vehicle/CarBody.h"
#include "vehicle/Character.h"
#include "vehicle/Obstacle.h"
#include "vehicle/Paramotor.h"
#include "vehicle/SawContainer.h"
#include "vehicle/Tire.h"

using platform::SceneObject;
using race_test::kCarBody;
using race_test::kCone;
using race_test::kParamotor;
using race_test::kSaw;
using race_test::kTire;
using race_test::RaceScene;
using R = PlayerReaction;
using Reactions = std::vector<PlayerReaction>;

namespace {

// Gives null both for a missing object and for one without a Character. Tests that use the result
// straight away rely on the racer template having a member of that name.
Character* Member(const RaceScene& race, const char* name) {
    SceneObject* o = race.Find(name);
    return o ? o->GetComponent<Character>() : nullptr;
}

// An absent object or animator reads as an empty state name, so an expectation of a named state
// such as "Die" fails with a message instead of crashing the test.
std::string StateOf(const RaceScene& race, const char* member) {
    SceneObject* o = race.Find(member);
    auto* animator = o ? o->GetComponent<platform::Animator>() : nullptr;
    return animator ? animator->CurrentStateName() : "";
}

bool DustOn(const RaceScene& race) {
    // Looks at the effect's own flag, not at its parents, so it tells whether the racer switched
    // the dust on, not whether it is visible.
    const SceneObject* dust = race.player->DustFX();
    return dust && dust->ActiveSelf();
}

// Counts positions, not tires: an empty slot is skipped and a position adds at most one, however
// many tires hang below it. A full car gives 4.
int ActiveTiresUnder(const CarBody& body) {
    int n = 0;
    for (const auto& position : body.TirePositions())
        if (position && position->GetComponentInChildren<Tire>()) ++n;
    return n;
}

/// A tire, a car body, a paramotor and a saw, then five cones: each cone takes the best thing left, the last the race.
std::vector<race_test::Placement> EveryPickupThenFiveCones() {
    // The order along z matters. The tire at 6 and the body at 14 must come first, because the
    // paramotor and the saw are ignored until the car is complete. The cones start at 90, after
    // the last pickup at 60, and stand 20 apart so that a test can check the state between two
    // hits.
    return {{"TirePickup", kTire, 0, 6},
            {"CarBodyPickup", kCarBody, 0, 14},
            {"ParamotorPickup", kParamotor, 0, 40},
            {"SawPickup", kSaw, 0, 60},
            {"Cone1", kCone, 0, 90},
            {"Cone2", kCone, 0, 110},
            {"Cone3", kCone, 0, 130},
            {"Cone4", kCone, 0, 150},
            {"Cone5", kCone, 0, 170}};
}

}  // namespace

TEST(PlayerTest, TireThenCarBodyCompletesTheCarAndSwitchesToDriving) {
    RaceScene race({{"TirePickup", kTire, 0, 6}, {"CarBodyPickup", kCarBody, 0, 14}});
    race.StartRace();
    ASSERT_TRUE(race.RunUntil([&] { return race.player->IsHaveTires(); }, 5));
    EXPECT_FALSE(race.Find("TirePickup")->ActiveSelf());
    Character* front = Member(race, "FrontCharacter");
    // Stops the test here if the hand is empty, since the following lines dereference the tire.
    ASSERT_NE(front->CurrentTire(), nullptr);
    EXPECT_TRUE(front->CurrentTire()->Owner().ActiveInHierarchy());  // carried in the hand
    EXPECT_EQ(front->CurrentTire()->Owner().Parent(), front->TirePoint());

    ASSERT_TRUE(race.RunUntil([&] { return race.player->CurrentCarBody() != nullptr; }, 5));
    CarBody* body = race.player->CurrentCarBody();
    // Taking the second half of the car reports two reactions in a row: the pickup itself, then
    // the completion. Both are already recorded when the body first shows up as current.
    EXPECT_EQ(race.reactions, (Reactions{R::TookTire, R::TookCarBody, R::CompletedCar}));
    EXPECT_EQ(body->Owner().Parent(), race.player->Owner().Find("CarBodyRoot"));
    // A taken body gives up its pickup tag. The test of second pickups checks the opposite, that
    // an ignored body keeps "CarBody".
    EXPECT_EQ(body->Owner().Tag(), "Untagged");
    EXPECT_TRUE(body->IsHaveTires());
    EXPECT_FALSE(front->CurrentTire()->Owner().ActiveSelf());  // the hand-held tire went onto the car
    EXPECT_TRUE(race.movement->IsCarCompleted());
    // The track follower moves the crew on foot and is off while the car is complete. Losing the
    // tires turns it on again, as the obstacle test shows.
    EXPECT_FALSE(race.Follower().Enabled());

    race.Run(0.6f);  // the jump into the seats takes jumpDuration
    EXPECT_EQ(ActiveTiresUnder(*body), 4);
    EXPECT_EQ(front->Owner().Parent(), body->FrontCharacterSitPoint());
    // Parenting alone is not enough: the jump must also end with no offset from the seat. The
    // comparison is exact, so the last step has to land on zero, not near it.
    EXPECT_EQ(front->Owner().LocalPosition(), platform::Vec3());
    EXPECT_EQ(Member(race, "BackCharacter")->Owner().Parent(), body->BackCharacterSitPoint());
    EXPECT_TRUE(DustOn(race));                  // the complete car is on the ground
    EXPECT_GT(race.Body().Velocity().z, 5.0f);  // car speed now
}

// The reverse order of the test above. With a body already held, the tire completes the car at
// once and the front character's hand stays empty.
TEST(PlayerTest, CarBodyThenTireCompletesTheCarWithoutCarryingTheTire) {
    RaceScene race({{"CarBodyPickup", kCarBody, 0, 8}, {"TirePickup", kTire, 0, 16}});
    race.StartRace();
    ASSERT_TRUE(race.RunUntil([&] { return race.player->CurrentCarBody() != nullptr; }, 5));
    EXPECT_FALSE(race.movement->IsCarCompleted());
    // Twelve frames give the front character time to settle at its carrying offset, which is
    // compared below, while the tire is still ahead.
    race.Run(0.2f);
    EXPECT_FALSE(DustOn(race));  // only carried
    EXPECT_FLOAT_EQ(Member(race, "FrontCharacter")->Owner().LocalPosition().z, Character::CarryZ(CharacterType::Front));

    ASSERT_TRUE(race.RunUntil([&] { return race.player->IsHaveTires(); }, 5));
    EXPECT_EQ(race.reactions, (Reactions{R::TookCarBody, R::TookTire, R::CompletedCar}));
    EXPECT_FALSE(race.Find("TirePickup")->ActiveSelf());
    EXPECT_EQ(Member(race, "FrontCharacter")->CurrentTire(), nullptr);  // never taken into the hands
    EXPECT_TRUE(race.movement->IsCarCompleted());
    EXPECT_TRUE(race.player->CurrentCarBody()->IsHaveTires());
}

// Five hits, five different losses. Each wait stops on the frame of the next hit, so the checks
// after it see one loss at a time and would catch a hit that takes two things or the wrong one.
TEST(PlayerTest, ObstaclesTakeTheSawThenTheParamotorThenTheTiresThenTheBodyThenTheRace) {
    RaceScene race(EveryPickupThenFiveCones());
    int shakes = 0;
    auto* hit = race.World().Assets().Find("events/onPlayerTriggeredObstacle");
    ASSERT_NE(hit, nullptr);
    // The event is listened to before the race starts, so no hit is missed. The counter is
    // captured by reference and works as the clock of this test: shakes == 3 means the third cone
    // has just been hit.
    static_cast<ZentroFramework::Events::GameEvent*>(hit)->AddListener(
        ZentroFramework::Events::GameEvent::Action([&shakes] { ++shakes; }));
    race.StartRace();
    // The saw is the last pickup, so having it means that the other three were passed as well. The
    // paramotor is asserted separately because an ignored one would make the later losses
    // meaningless.
    ASSERT_TRUE(race.RunUntil([&] { return race.player->IsHaveSaw(); }, 20));
    ASSERT_TRUE(race.player->IsHaveParamotor());
    // Kept for the whole test. After the fourth hit the player no longer has a current body, but
    // this object still exists, detached at the scene root, and can be examined.
    CarBody* body = race.player->CurrentCarBody();
    EXPECT_EQ(race.Find("SawPickup")->Parent(), body->SawContainer());
    EXPECT_EQ(race.Find("ParamotorPickup")->Parent(), body->Paramotor());

    ASSERT_TRUE(race.RunUntil([&] { return shakes == 1; }, 10));
    EXPECT_FALSE(race.player->IsHaveSaw());
    EXPECT_TRUE(race.player->IsHaveParamotor());  // the saw goes first
    // A lost part is detached, not destroyed, so it can still be found by name and has no parent.
    EXPECT_EQ(race.Find("SawPickup")->Parent(), nullptr);
    ASSERT_TRUE(race.RunUntil([&] { return shakes == 2; }, 10));
    EXPECT_FALSE(race.player->IsHaveParamotor());
    EXPECT_TRUE(body->IsHaveTires());
    ASSERT_TRUE(race.RunUntil([&] { return shakes == 3; }, 10));
    EXPECT_FALSE(body->IsHaveTires());
    EXPECT_FALSE(race.player->IsHaveTires());
    EXPECT_EQ(race.player->CurrentCarBody(), body);  // the crew keeps the body and runs on
    EXPECT_FALSE(race.movement->IsCarCompleted());
    EXPECT_TRUE(race.Follower().Enabled());
    ASSERT_TRUE(race.RunUntil([&] { return shakes == 4; }, 10));
    EXPECT_EQ(race.player->CurrentCarBody(), nullptr);
    EXPECT_EQ(body->Owner().Parent(), nullptr);
    EXPECT_FALSE(race.manager->IsGameEnded());
    ASSERT_TRUE(race.RunUntil([&] { return shakes == 5; }, 10));

    // The losses run backwards through the gains. LostTires stands for the tires of a built car;
    // dropping a single tire from the hand is reported as LostTire instead, as the test with an
    // empty-handed hit shows.
    EXPECT_EQ(race.reactions, (Reactions{R::TookTire, R::TookCarBody, R::CompletedCar, R::TookParamotor, R::TookSaw,
                                         R::LostSaw, R::LostParamotor, R::LostTires, R::LostCarBody, R::LostRace}));
    EXPECT_TRUE(race.manager->IsGameEnded());
    EXPECT_TRUE(race.Body().IsKinematic());
    EXPECT_FALSE(race.Follower().Enabled());
    EXPECT_EQ(StateOf(race, "FrontCharacter"), "Die");
    EXPECT_EQ(StateOf(race, "BackCharacter"), "Die");
    for (const char* cone : {"Cone1", "Cone2", "Cone3", "Cone4", "Cone5"}) {
        SCOPED_TRACE(cone);
        SceneObject* o = race.Find(cone);
        const Obstacle* obstacle = o ? o->GetComponent<Obstacle>() : nullptr;
        ASSERT_NE(obstacle, nullptr);
        EXPECT_TRUE(obstacle->IsTriggered());  // every hit knocks its obstacle away
        EXPECT_EQ(o->Tag(), "Untagged");
    }
    const float stoppedAt = race.Z();
    // Sixty more frames would reveal any speed left over from the crash, or a follower still
    // pulling the racer along.
    race.Run(1);
    EXPECT_FLOAT_EQ(race.Z(), stoppedAt);  // the racer stops on the track
}

TEST(PlayerTest, ASecondPickupOfAHeldKindIsIgnoredAndStaysOnTheTrack) {
    RaceScene tires({{"Tire1", kTire, 0, 6}, {"Tire2", kTire, 0, 12}});
    tires.StartRace();
    // Waits until the racer is 4 units past the second tire at 12, so that an ignored tire is one
    // it really met and not one it has yet to reach.
    ASSERT_TRUE(tires.RunUntil([&] { return tires.Z() > 16; }, 6));
    EXPECT_FALSE(tires.Find("Tire1")->ActiveSelf());
    EXPECT_TRUE(tires.Find("Tire2")->ActiveSelf());
    EXPECT_EQ(tires.Find("Tire2")->Tag(), "CarTire");
    EXPECT_EQ(tires.reactions, (Reactions{R::TookTire}));

    RaceScene bodies({{"Body1", kCarBody, 0, 6},
                      {"Body2", kCarBody, 0, 14},
                      {"Paramotor", kParamotor, 0, 22},
                      {"Saw", kSaw, 0, 28}});
    bodies.StartRace();
    ASSERT_TRUE(bodies.RunUntil([&] { return bodies.Z() > 32; }, 8));
    // Compares object addresses, so the body held must be the first one itself and not merely some
    // body.
    EXPECT_EQ(&bodies.player->CurrentCarBody()->Owner(), bodies.Find("Body1"));
    EXPECT_EQ(bodies.Find("Body2")->Tag(), "CarBody");
    EXPECT_EQ(bodies.Find("Body2")->Parent(), nullptr);
    // Parts need a complete car: carrying only a body they stay where they are.
    EXPECT_FALSE(bodies.player->IsHaveParamotor());
    EXPECT_FALSE(bodies.player->IsHaveSaw());
    EXPECT_EQ(bodies.Find("Paramotor")->Tag(), "Paramotor");
    EXPECT_EQ(bodies.Find("Saw")->Parent(), nullptr);
    EXPECT_EQ(bodies.reactions, (Reactions{R::TookCarBody}));
}

TEST(PlayerTest, AnObstacleWhileCarryingATireDropsItAndAnEmptyHandedHitLosesTheRace) {
    RaceScene race({{"TirePickup", kTire, 0, 6}, {"Cone1", kCone, 0, 14}, {"Cone2", kCone, 0, 22}});
    bool lost = false, ended = false;
    race.manager->OnGameLost()->AddListener(ZentroFramework::Events::GameEventBase<>::Action([&lost] { lost = true; }));
    race.manager->OnGameEnded()->AddListener(
        ZentroFramework::Events::GameEventBase<>::Action([&ended] { ended = true; }));
    race.StartRace();
    // Two reactions mean that the tire was taken and then lost. Stopping here, between the cones
    // at 14 and 22, lets the test check that the first hit did not lose the race.
    ASSERT_TRUE(race.RunUntil([&] { return race.reactions.size() == 2; }, 6));
    EXPECT_EQ(race.reactions, (Reactions{R::TookTire, R::LostTire}));
    // The character still refers to the tire after throwing it off, so a null parent, not a null
    // pointer, is the sign that it left the hand.
    Tire* dropped = Member(race, "FrontCharacter")->CurrentTire();
    ASSERT_NE(dropped, nullptr);
    EXPECT_EQ(dropped->Owner().Parent(), nullptr);  // thrown off
    EXPECT_FALSE(lost);
    ASSERT_TRUE(race.RunUntil([&] { return lost; }, 6));
    // A loss raises both events, and the general end has been raised by the end of the frame in
    // which the loss is seen.
    EXPECT_TRUE(ended);
    EXPECT_EQ(race.reactions.back(), R::LostRace);
    EXPECT_TRUE(race.Body().IsKinematic());
    EXPECT_EQ(race.Find("Cone2")->Tag(), "Untagged");
}

TEST(PlayerTest, AWinStopsTheRacerAndStartsTheDanceHalfASecondLater) {
    // No items, and a finish line at z 12, so reaching it is what ends the game.
    RaceScene race({}, 12);
    race.StartRace();
    ASSERT_TRUE(race.RunUntil([&] { return race.manager->IsGameEnded(); }, 5));
    EXPECT_FALSE(race.Body().IsKinematic());
    const float atWin = race.Z();
    // 0.4 s is 24 frames and the 0.15 s below adds 9. The delay of half a second, 30 frames, falls
    // between the two checks: 24 is too early, 33 is past it.
    race.Run(0.4f);
    EXPECT_FALSE(race.Body().IsKinematic());
    EXPECT_NE(StateOf(race, "FrontCharacter"), "Dance");
    EXPECT_GT(race.Z(), atWin);  // it still runs during the delay
    race.Run(0.15f);
    EXPECT_TRUE(race.Body().IsKinematic());
    EXPECT_EQ(StateOf(race, "FrontCharacter"), "Dance");
    EXPECT_EQ(StateOf(race, "BackCharacter"), "Dance");
}

TEST(PlayerTest, ALossStopsTheRacerAtOnce) {
    RaceScene race({});
    race.StartRace();
    race.Run(0.5f);
    // No frame runs between this call and the check, so the racer has to stop inside the call
    // itself, not at its next update.
    race.manager->LoseGame();
    EXPECT_TRUE(race.Body().IsKinematic());
}

TEST(PlayerTest, EnablingTheRacerSwitchesOffContactsBetweenTheRacerLayers) {
    RaceScene race({});
    auto* physics = platform::PhysicsWorld::Of(race.World());
    ASSERT_NE(physics, nullptr);
    // Only the pairs 6-7 and 6-6 are switched off. The two checks that follow guard against
    // ignoring too much: layer 7 still meets itself, and layer 6 still meets layer 0.
    EXPECT_TRUE(physics->GetIgnoreLayerCollision(6, 7));
    EXPECT_TRUE(physics->GetIgnoreLayerCollision(6, 6));
    EXPECT_FALSE(physics->GetIgnoreLayerCollision(7, 7));
    EXPECT_FALSE(physics->GetIgnoreLayerCollision(6, 0));
}

// Compares two lists per case: all reactions, and the last reaction known at each raise of the
// pickup event. When the body completes the car, the raise is noted under TookCarBody, which shows
// that it comes after that reaction and before CompletedCar.
TEST(PlayerTest, EachPickupRaisesThePickupEventOnceAndLossesDoNot) {
    struct Case {
        const char* name;
        std::vector<race_test::Placement> items;
        Reactions raisedAt;  ///< the reaction just reported at each raise
        Reactions reactions;
    };
    const std::vector<Case> cases = {
        {"every pickup, then every loss",
         EveryPickupThenFiveCones(),
         {R::TookTire, R::TookCarBody, R::TookParamotor, R::TookSaw},
         {R::TookTire, R::TookCarBody, R::CompletedCar, R::TookParamotor, R::TookSaw, R::LostSaw, R::LostParamotor,
          R::LostTires, R::LostCarBody, R::LostRace}},
        {"body before tire",
         {{"CarBodyPickup", kCarBody, 0, 8}, {"TirePickup", kTire, 0, 16}},
         {R::TookCarBody, R::TookTire},
         {R::TookCarBody, R::TookTire, R::CompletedCar}},
        {"a second tire is no pickup",
         {{"Tire1", kTire, 0, 6}, {"Tire2", kTire, 0, 12}, {"Cone1", kCone, 0, 20}},
         {R::TookTire},
         {R::TookTire, R::LostTire}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaceScene race(c.items);
        // The cast gives null when the asset is missing or is another kind of event, and the
        // assertion below turns both into a readable failure.
        auto* picked =
            dynamic_cast<ZentroFramework::Events::GameEvent*>(race.World().Assets().Find("events/onPlayerPickedUp"));
        ASSERT_NE(picked, nullptr) << "the racer template wires the pickup event";
        Reactions raisedAt;
        // Reads the newest reaction at the moment of the raise, so a pickup has to be reported
        // before its event. An event raised too early would be filed under the previous reaction,
        // or fail here if there is none.
        picked->AddListener(ZentroFramework::Events::GameEvent::Action([&] {
            if (race.reactions.empty()) ADD_FAILURE() << "raised before any reaction";
            else raisedAt.push_back(race.reactions.back());
        }));
        race.StartRace();
        ASSERT_TRUE(race.RunUntil([&] { return race.reactions.size() >= c.reactions.size(); }, 25));
        // One more second after the last expected reaction, to catch a surplus reaction or a
        // repeated raise that comes late.
        race.Run(1);
        EXPECT_EQ(race.reactions, c.reactions);
        EXPECT_EQ(raisedAt, c.raisedAt);
    }
}
