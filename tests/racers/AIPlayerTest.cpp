/*
 * Drives the AI racer down small straight tracks and checks how it picks up parts, gives them up
 * on hits, behaves at the end of the race and presents itself. A test puts its items into a
 * RaceSetup, builds an AIRaceScene from it, starts the race and then steps frames until a
 * condition holds or its time runs out. What the racer did is read from the scene's recorded
 * reaction list, in the order it was published, and from the live components. Since a scene that
 * fails to build leaves its pointers null, the tests check them before the first use.
 */
#include "racers/AIPlayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/events/GameEventBase.h"
#include "platform/animation/Animator.h"
#include "platform/core/Random.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/spline/SplineFollower.h"
#include "tests/racers/AIRaceFixture.h"
#include "vehicle/CarBody.h"
#include "vehicle/Character.h"
#include "vehicle/Obstacle.h"

using ai_test::AIRaceScene;
using ai_test::RaceSetup;
using platform::SceneObject;
using race_test::kCarBody;
using race_test::kCone;
using race_test::kParamotor;
using race_test::kSaw;
using race_test::kTire;
using A = AIReaction;
using Reactions = std::vector<AIReaction>;

namespace {

/// The AI runs alone in lane 0 and the player far off in its own lane; the band never fires.
RaceSetup AloneInLaneZero(std::vector<race_test::Placement> items) {
    // The lane at -12 lies far from the items, which the tests place at x 0, so the AI is the one
    // that meets them. The default start at z 0 puts both racers level.
    RaceSetup s;
    s.items = std::move(items);
    s.playerX = -12;
    s.configs = ai_test::NoBand();
    return s;
}

/// The animator state of a crew member of `racer` ("Root/FrontCharacter").
std::string StateOf(const AIRaceScene&, const SceneObject& racer, const char* member) {
    // A missing crew member and a missing animator both give an empty string. Callers that expect
    // a state not to be some name must therefore also check that it is not empty, or the
    // comparison would pass with nothing found.
    SceneObject* o = racer.Find(std::string("Root/") + member);
    auto* animator = o ? o->GetComponent<platform::Animator>() : nullptr;
    return animator ? animator->CurrentStateName() : "";
}

// The signed result lets counts be subtracted and compared with plain ints in the tests.
int Count(const AIRaceScene& race, const char* name) { return static_cast<int>(race.FindAll(name).size()); }

}  // namespace

// The track puts the whole loadout before the first cone: tire at 6, car body at 14, paramotor at
// 40, saw at 60, then cones at 90, 110 and 130. Each cone costs one thing, and the outermost
// addition goes first, so three cones bring a fully equipped car back to a crew on foot.
TEST(AIPlayerTest, ThreeHitsTakeTheSawThenTheParamotorThenTheTiresAndNoHitRaisesAnything) {
    AIRaceScene race(AloneInLaneZero({{"TirePickup", kTire, 0, 6},
                                      {"CarBodyPickup", kCarBody, 0, 14},
                                      {"ParamotorPickup", kParamotor, 0, 40},
                                      {"SawPickup", kSaw, 0, 60},
                                      {"Cone1", kCone, 0, 90},
                                      {"Cone2", kCone, 0, 110},
                                      {"Cone3", kCone, 0, 130}}));
    ASSERT_NE(race.ai, nullptr);
    int shakes = 0;
    // The event asset is looked up in the running world, so the listener hangs on the same object
    // that the game raises. The cast below is unchecked and relies on the asset being a plain
    // GameEvent. Listening starts before the race so that no hit can be missed.
    auto* hit = race.World().Assets().Find("events/onPlayerTriggeredObstacle");
    ASSERT_NE(hit, nullptr);
    static_cast<ZentroFramework::Events::GameEvent*>(hit)->AddListener(
        ZentroFramework::Events::GameEvent::Action([&shakes] { ++shakes; }));
    race.StartRace();
    // The saw at 60 is the last pickup and the first cone stands at 90, so stopping here gives a
    // moment with everything held and nothing yet lost.
    ASSERT_TRUE(race.RunUntil([&] { return race.ai->IsHaveSaw(); }, 20));
    ASSERT_TRUE(race.ai->IsHaveParamotor());
    // The pointer is kept across all three hits to show later that the crew still carries this
    // very body and not a replacement.
    CarBody* body = race.ai->CurrentCarBody();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(race.Find("SawPickup")->Parent(), body->SawContainer());
    EXPECT_TRUE(race.aiMovement->IsCarCompleted());
    // A completed car is moved by its rigid body, so the spline follower has to be off while
    // driving. It comes back on after the tires are lost.
    EXPECT_FALSE(race.AiFollower().Enabled());

    // The reaction list holds pickups as well as hits, so it is filtered and recounted on each
    // call. After the five pickup entries this still gives 0.
    auto hits = [&] {
        int n = 0;
        for (A r : race.reactions) n += IsAIObstacleHit(r) ? 1 : 0;
        return n;
    };
    // Waiting for an exact count stops the run at the end of the frame with the first hit, with
    // the next cone still about 20 units ahead, so each loss can be checked on its own.
    ASSERT_TRUE(race.RunUntil([&] { return hits() == 1; }, 10));
    EXPECT_FALSE(race.ai->IsHaveSaw());
    EXPECT_TRUE(race.ai->IsHaveParamotor());  // the saw goes first
    ASSERT_TRUE(race.RunUntil([&] { return hits() == 2; }, 10));
    EXPECT_FALSE(race.ai->IsHaveParamotor());
    EXPECT_TRUE(body->IsHaveTires());
    ASSERT_TRUE(race.RunUntil([&] { return hits() == 3; }, 10));
    EXPECT_FALSE(body->IsHaveTires());
    EXPECT_FALSE(race.ai->IsHaveTires());
    EXPECT_EQ(race.ai->CurrentCarBody(), body);  // back on foot carrying the car body
    EXPECT_FALSE(race.aiMovement->IsCarCompleted());
    EXPECT_TRUE(race.AiFollower().Enabled());

    // Comparing the whole list also rules out extra or repeated reactions. CompletedCar follows
    // TookCarBody because the tire was already in hand when the body was reached.
    EXPECT_EQ(race.reactions, (Reactions{A::TookTire, A::TookCarBody, A::CompletedCar, A::TookParamotor, A::TookSaw,
                                         A::LostSaw, A::LostParamotor, A::LostTires}));
    EXPECT_EQ(shakes, 0);  // the AI's hits never shake the camera
    EXPECT_FALSE(race.manager->IsGameEnded());
    for (const char* cone : {"Cone1", "Cone2", "Cone3"}) {
        SCOPED_TRACE(cone);
        const Obstacle* obstacle = race.Find(cone)->GetComponent<Obstacle>();
        ASSERT_NE(obstacle, nullptr);
        EXPECT_TRUE(obstacle->IsTriggered());
    }
}

// Nothing but a cone at 8 stands on the track, so the racer reaches it on foot with nothing to
// give up.
TEST(AIPlayerTest, AnEmptyHandedHitKnocksTheObstacleAwayAndTheAiRunsOn) {
    AIRaceScene race(AloneInLaneZero({{"Cone1", kCone, 0, 8}}));
    ASSERT_NE(race.ai, nullptr);
    int raised = 0;
    // One counter serves the three events, since each of them must stay silent: any raise makes
    // the final count differ from 0.
    for (auto* e : {race.manager->OnGameLost(), race.manager->OnGameEnded(), race.manager->OnGameWon()})
        e->AddListener(ZentroFramework::Events::GameEventBase<>::Action([&raised] { ++raised; }));
    race.StartRace();
    // With no pickup on the track, the first reaction to arrive has to be the hit itself.
    ASSERT_TRUE(race.RunUntil([&] { return !race.reactions.empty(); }, 5));
    EXPECT_EQ(race.reactions, (Reactions{A::HitEmptyHanded}));
    EXPECT_TRUE(race.Find("Cone1")->GetComponent<Obstacle>()->IsTriggered());
    EXPECT_EQ(race.Find("Cone1")->Tag(), "Untagged");
    EXPECT_EQ(raised, 0);
    EXPECT_FALSE(race.manager->IsGameEnded());
    // The position is taken after the hit, so the distance below measures recovery only. One
    // second is 60 frames, and more than 4 units in that time means the racer was neither stopped
    // nor slowed for long.
    const float z = race.AiZ();
    race.Run(1);
    EXPECT_GT(race.AiZ(), z + 4);  // still running at walking speed
    EXPECT_FALSE(race.AiBody().IsKinematic());
    EXPECT_TRUE(race.AiFollower().Enabled());
    const std::string state = StateOf(race, race.ai->Owner(), "FrontCharacter");
    // Guards the next check, because an empty state would also differ from "Die".
    EXPECT_FALSE(state.empty());
    EXPECT_NE(state, "Die");
}

// Each case brings the crew to a certain loadout, calls SpawnFakeBody once and compares object
// counts from before and after. A crew on foot with nothing gets both parts, one with a tire gets
// the body alone, and one that already holds a body gets neither, with or without tires.
TEST(AIPlayerTest, SpawnFakeBodyCreatesWhatTheCrewLacks) {
    struct Case {
        std::string what;
        std::vector<race_test::Placement> items;
        // Tells when the crew has reached the loadout of the case. The empty-handed case is ready
        // at once, so no frame runs between the start and the call.
        std::function<bool(const AIPlayer&)> ready;
        int carBodies;  ///< new copies made by one call
        int tires;
    };
    const std::vector<Case> cases = {
        {"empty-handed: a car body and a tire", {}, [](const AIPlayer&) { return true; }, 1, 1},
        {"carrying a tire: only a car body",
         {{"TirePickup", kTire, 0, 6}},
         [](const AIPlayer& ai) { return ai.IsHaveTires(); },
         1,
         0},
        {"holding a car body: nothing",
         {{"CarBodyPickup", kCarBody, 0, 6}},
         [](const AIPlayer& ai) { return ai.CurrentCarBody() != nullptr; },
         0,
         0},
        {"with a complete car: nothing",
         {{"TirePickup", kTire, 0, 6}, {"CarBodyPickup", kCarBody, 0, 14}},
         [](const AIPlayer& ai) { return ai.CurrentCarBody() && ai.CurrentCarBody()->IsHaveTires(); },
         0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh scene per case keeps spawned parts and held items from leaking into the next
        // count.
        AIRaceScene race(AloneInLaneZero(c.items));
        ASSERT_NE(race.ai, nullptr);
        race.StartRace();
        ASSERT_TRUE(race.RunUntil([&] { return c.ready(*race.ai); }, 5));
        // Parts already in the scene can carry the same names as the spawned ones, such as the
        // placed tire, so the difference counts and not the total.
        const int bodiesBefore = Count(race, "CarBody");
        const int tiresBefore = Count(race, "TirePickup");
        // No frame runs between this reading and the position checks, so the racer has not moved
        // and the spawn distance can be compared exactly.
        const float z = race.AiZ();
        race.ai->SpawnFakeBody();
        EXPECT_EQ(Count(race, "CarBody") - bodiesBefore, c.carBodies);
        EXPECT_EQ(Count(race, "TirePickup") - tiresBefore, c.tires);
        for (SceneObject* o : race.FindAll("CarBody")) {
            if (o->Parent()) continue;  // a held one
            EXPECT_FLOAT_EQ(o->Position().z, z + AIPlayer::kFakeBodyAhead);
            EXPECT_FLOAT_EQ(o->Position().x, race.ai->Owner().Position().x);
        }
    }
}

// An empty track leaves the spawned parts as the sole source of a car, so completing it shows that
// they can be picked up like placed ones.
TEST(AIPlayerTest, RunningIntoAFakeBodyAndTireCompletesTheCar) {
    AIRaceScene race(AloneInLaneZero({}));
    ASSERT_NE(race.ai, nullptr);
    race.StartRace();
    race.ai->SpawnFakeBody();
    ASSERT_TRUE(race.RunUntil([&] { return race.aiMovement->IsCarCompleted(); }, 3));
    // Nothing on this track can cause a reaction before the spawn, so the spawn's own entry heads
    // the list, ahead of the pickups that follow from it.
    EXPECT_EQ(race.reactions.front(), A::FakeBody);
    EXPECT_TRUE(race.ai->CurrentCarBody()->IsHaveTires());
}

TEST(AIPlayerTest, TheRaceEndMakesTheAiKinematicAtOnceWithoutADance) {
    RaceSetup setup = AloneInLaneZero({});
    AIRaceScene race(setup);
    ASSERT_NE(race.ai, nullptr);
    race.StartRace();
    race.Run(0.5f);
    EXPECT_FALSE(race.AiBody().IsKinematic());
    race.manager->WinGame();
    // No frame has run since WinGame, so the body must have been switched inside that call and not
    // on a later tick.
    EXPECT_TRUE(race.AiBody().IsKinematic());
    // Gives the animators time to change state. The player's crew, checked last, shows that this
    // time is enough for a dance to begin, which gives the AI's lack of one its meaning.
    race.Run(1.5f);
    const std::string state = StateOf(race, race.ai->Owner(), "FrontCharacter");
    EXPECT_FALSE(state.empty());
    EXPECT_NE(state, "Dance");
    EXPECT_EQ(StateOf(race, race.player->Owner(), "FrontCharacter"), "Dance");  // the player's crew does dance
}

// For eight seeds, a list of one entry must show that entry, and a list of three must follow the
// world's random generator. The names drawn at the first enabling are gathered over the seeds to
// show that they vary.
TEST(AIPlayerTest, TheIdentityIsDrawnFromTheWorldsGeneratorAtEveryEnabling) {
    const nlohmann::json three = nlohmann::json::array({{{"Name", "Mika"}, {"Flag", "flags/a"}},
                                                        {{"Name", "Ines"}, {"Flag", "flags/b"}},
                                                        {{"Name", "Tao"}, {"Flag", "flags/c"}}});
    const nlohmann::json one = nlohmann::json::array({{{"Name", "Solo"}, {"Flag", "flags/solo"}}});
    std::vector<std::string> seen;
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        SCOPED_TRACE(seed);
        RaceSetup single = AloneInLaneZero({});
        single.seed = seed;
        single.properties = one;
        AIRaceScene soloRace(single);
        ASSERT_NE(soloRace.ai, nullptr);
        EXPECT_EQ(soloRace.ai->CurrentProperty().Name, "Solo");  // a single entry is always shown
        EXPECT_EQ(soloRace.ai->CurrentProperty().Flag, "flags/solo");

        // Copying the single setup keeps the seed and the lane, so the identity list is the one
        // thing that differs.
        RaceSetup several = single;
        several.properties = three;
        AIRaceScene race(several);
        ASSERT_NE(race.ai, nullptr);
        // The draw is the world generator's next value in [0, 3) after what was drawn before it.
        platform::Random replay = race.World().Rng();
        // Taken by value, because the enabling below draws again and changes the current property.
        const Property drawn = race.ai->CurrentProperty();
        seen.push_back(drawn.Name);
        // Switching off and on repeats the draw. No frame runs after the generator was copied, so
        // the identity is the next value taken, and the copy yields the same number: a draw of 1
        // must show "Ines".
        race.ai->SetEnabled(false);
        race.ai->SetEnabled(true);
        const int expected = replay.Range(0, 3);
        EXPECT_EQ(race.ai->CurrentProperty().Name, three[static_cast<size_t>(expected)]["Name"].get<std::string>());
    }
    // Sorting comes first because unique drops only neighbouring duplicates.
    std::sort(seen.begin(), seen.end());
    seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
    EXPECT_GT(seen.size(), 1u);  // different seeds pick different opponents
}

TEST(AIPlayerTest, AnEmptyIdentityListDrawsNothingAndLeavesTheLabelAlone) {
    RaceSetup setup = AloneInLaneZero({});
    // An empty array is not the same as null here: null would keep the template's list, while the
    // empty array replaces it.
    setup.properties = nlohmann::json::array();
    AIRaceScene race(setup);
    ASSERT_NE(race.ai, nullptr);
    // With nothing to choose from, the getter gives a null pointer and the current property keeps
    // its empty name.
    EXPECT_EQ(race.ai->GetProperty(), nullptr);
    EXPECT_EQ(race.ai->CurrentProperty().Name, "");
    race.StartRace();
    race.Run(0.5f);  // the race runs as usual
    EXPECT_GT(race.AiZ(), 1.0f);
}

TEST(AIPlayerTest, TheOpponentsCrewWearsColoursOfItsOwnSoNoMemberIsTakenForThePlayersOrItsMate) {
    AIRaceScene race(AloneInLaneZero({{"Cone1", kCone, 0, 90}}));
    ASSERT_NE(race.ai, nullptr);
    ASSERT_NE(race.player, nullptr);
    // What a member shows from the chase camera: shirt, helmet and the stripe over it.
    const auto looks = [](const platform::SceneObject& racer) {
        // Gives one entry per crew member, each with the colours in the order of the part list: 0
        // shirt, 1 helmet, 2 stripe. The comparisons at the end index by that order.
        std::vector<::Character*> crew;
        racer.GetComponentsInChildren(crew, true);
        std::vector<std::vector<platform::Color>> out;
        for (const ::Character* member : crew) {
            std::vector<platform::Color> colours;
            for (const char* part :
                 {"Model/Hips/Torso", "Model/Hips/Torso/Head/Helmet", "Model/Hips/Torso/Head/Helmet/HelmetStripe"}) {
                const platform::SceneObject* object = member->Owner().Find(part);
                const platform::MeshRenderer* shape = object ? object->GetComponent<platform::MeshRenderer>() : nullptr;
                // A fatal assertion cannot be used in a lambda that returns a value, so a missing
                // part is reported here and then skipped.
                EXPECT_TRUE(shape && shape->SharedMaterial()) << part;
                if (shape && shape->SharedMaterial()) colours.push_back(shape->SharedMaterial()->MainColor());
            }
            out.push_back(colours);
        }
        return out;
    };
    const auto ours = looks(race.player->Owner());
    const auto theirs = looks(race.ai->Owner());
    ASSERT_EQ(ours.size(), 2u);
    ASSERT_EQ(theirs.size(), 2u);
    // Whole colour lists are compared, so the two mates may share some colours as long as one part
    // differs.
    EXPECT_NE(theirs[0], theirs[1]) << "the opponent's two members tell apart";
    // Against the player the rule is stricter: in each of the four pairings shirt, helmet and
    // stripe must all differ.
    for (const auto& their : theirs)
        for (const auto& our : ours) {
            EXPECT_NE(their[0], our[0]) << "shirt";
            EXPECT_NE(their[1], our[1]) << "helmet";
            EXPECT_NE(their[2], our[2]) << "helmet stripe";
        }
}
