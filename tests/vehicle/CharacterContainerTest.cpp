/*
 * Checks that calls on a CharacterContainer reach the members in its authored list: slides, tires
 * in hand, jumps and changes of parent. Crew builds a world with a tire pool, a root carrying the
 * container, and one front and one back member. The behaviour tests call the container, run
 * simulated time, then read the members' poses and tires. The last one adds a CarBody and follows
 * the crew through boarding it, leaving it and dropping it.
 */
#include "vehicle/CharacterContainer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/vehicle/VehicleTestWorld.h"
#include "vehicle/CarBody.h"
#include "vehicle/Character.h"
#include "vehicle/Tire.h"

using platform::Ref;
using platform::SceneObject;
using platform::Vec3;
using vehicle_test::Must;
using vehicle_test::VehicleWorld;

namespace {

// Fields are initialised from top to bottom, and Member() uses v and root, so front and back must
// stay below both. The constructor body runs last, when both members exist to be listed.
struct Crew {
    VehicleWorld v;
    ZentroFramework::Game::Utilities::PoolingSystem& pool = v.MakeTirePool(4);
    SceneObject& root = v.world.CreateObject("RacerRoot");
    CharacterContainer& container = root.AddComponent<CharacterContainer>();
    Character& front = Member(CharacterType::Front, {0, 0, 1});
    Character& back = Member(CharacterType::Back, {0, 0, -1});

    Crew() {
        vehicle_test::SetAuthoredField(container, "characters", std::vector<Ref<Character>>{&front, &back});
        v.Frame();
    }
    Character& Member(CharacterType type, Vec3 at) {
        SceneObject& member = v.Spawn("templates/vehicle/CrewMember", {}, &root);
        member.SetLocalPosition(at);
        Character& c = Must(member.GetComponent<Character>());
        vehicle_test::SetAuthoredField(c, "characterType", type);
        // A member records its local position when it is enabled, so it is toggled after being
        // moved. JumpToDefault later takes the landing x and y from that record.
        c.SetEnabled(false);
        c.SetEnabled(true);
        return c;
    }
    Tire& HeldTire(Character& c) { return Must(c.CurrentTire(), "held tire"); }
};

}  // namespace

TEST(CharacterContainerTest, ContentSetsTheAuthoredFieldsUnderTheirNamesInDeclaredOrder) {
    EXPECT_EQ(vehicle_test::OwnFieldNames(CharacterContainer::StaticType()), (std::vector<std::string>{"characters"}));
    EXPECT_EQ(vehicle_test::MissingOperations(CharacterContainer::StaticType(),
                                              {"MoveToCarryPos", "MoveToDefaultPos", "DisableTire", "EnableTire",
                                               "DropTire", "JumpToDefault", "SetParent"}),
              std::vector<std::string>{});
}

TEST(CharacterContainerTest, SlidesEveryMemberToItsOwnSpot) {
    Crew crew;
    crew.container.MoveToCarryPos();
    // 0.15 s outlasts the tenth-of-a-second slide, after which z must equal the target exactly.
    crew.v.Run(0.15f);
    EXPECT_EQ(crew.front.Owner().LocalPosition().z, 1.45f);
    EXPECT_EQ(crew.back.Owner().LocalPosition().z, -1.8f);
    crew.container.MoveToDefaultPos();
    crew.v.Run(0.15f);
    EXPECT_EQ(crew.front.Owner().LocalPosition().z, 1.0f);
    EXPECT_EQ(crew.back.Owner().LocalPosition().z, -1.0f);
}

TEST(CharacterContainerTest, HandsEveryMemberATireThenHidesOrDropsThemAll) {
    Crew crew;
    crew.container.EnableTire();
    Tire& frontTire = crew.HeldTire(crew.front);
    Tire& backTire = crew.HeldTire(crew.back);
    EXPECT_NE(&frontTire, &backTire);
    crew.container.DisableTire();
    EXPECT_FALSE(frontTire.Owner().ActiveSelf());
    EXPECT_FALSE(backTire.Owner().ActiveSelf());

    crew.container.EnableTire();
    crew.v.Run(0.25f);
    crew.container.DropTire();
    for (Character* c : {&crew.front, &crew.back}) {
        // Looked up again because the second EnableTire may have handed out other tires than
        // frontTire and backTire. The lookup still works after DropTire, which leaves the member's
        // tire pointer set.
        EXPECT_EQ(crew.HeldTire(*c).Owner().Parent(), nullptr);
        EXPECT_FALSE(Must(crew.HeldTire(*c).Owner().GetComponent<platform::Rigidbody>()).IsKinematic());
    }
}

TEST(CharacterContainerTest, ReparentsTheWholeCrewKeepingWorldPosesAndJumpsEveryoneBackToTheCarrySpot) {
    Crew crew;
    SceneObject& car = crew.v.world.CreateObject("Car");
    // With the car moved and turned, keeping the local pose instead of the world pose would put
    // the front member near (4.64, 2, 3.77), about 5.8 units from where it stood.
    car.SetPosition({4, 2, 3});
    car.SetEulerAngles({0, 40, 0});
    const Vec3 frontAt = crew.front.Owner().Position();
    crew.container.SetParent(&car);
    EXPECT_EQ(crew.front.Owner().Parent(), &car);
    EXPECT_EQ(crew.back.Owner().Parent(), &car);
    EXPECT_NEAR(platform::Distance(crew.front.Owner().Position(), frontAt), 0.0f, 1e-4f);

    // Landing spots are local to the parent, so the crew returns to its root before jumping. It
    // lands at the carry z of 1.45 or -1.8, not at the authored 1 or -1.
    crew.container.SetParent(&crew.root);
    crew.container.JumpToDefault();
    crew.v.Run(crew.v.Configs().JumpDuration() + 0.05f);
    EXPECT_EQ(crew.front.Owner().LocalPosition(), (Vec3{0, 0, 1.45f}));
    EXPECT_EQ(crew.back.Owner().LocalPosition(), (Vec3{0, 0, -1.8f}));
}

TEST(CharacterContainerTest, AnEmptyCrewOrAGoneMemberIsSkipped) {
    Crew crew;
    crew.v.world.Destroy(&crew.back.Owner());
    // The list is not edited, so the container still has an entry for the destroyed member.
    // crew.back must not be used from here on.
    crew.v.Frame();
    crew.container.MoveToCarryPos();
    crew.container.EnableTire();
    crew.v.Run(0.15f);
    EXPECT_EQ(crew.front.Owner().LocalPosition().z, 1.45f);

    vehicle_test::SetAuthoredField(crew.container, "characters", std::vector<Ref<Character>>{});
    crew.container.DropTire();
    crew.container.JumpToDefault();
    EXPECT_TRUE(crew.container.Characters().empty());
}

TEST(CharacterContainerTest, TheCrewBoardsACompletedCarAndComesBackDownWhenItLosesItsTires) {
    Crew crew;
    SceneObject& mount = crew.root.CreateChild("CarBodyRoot");
    CarBody& car = Must(crew.v.Spawn("templates/vehicle/CarBody", {0, 0, 15}).GetComponent<CarBody>());
    crew.v.Frame();

    car.OnCollected(&mount);
    crew.container.MoveToCarryPos();
    car.SpawnTires();
    crew.front.JumpToSit(car.FrontCharacterSitPoint());
    crew.back.JumpToSit(car.BackCharacterSitPoint());
    crew.v.Run(crew.v.Configs().JumpDuration() + 0.05f);
    EXPECT_EQ(crew.front.Owner().Parent(), car.FrontCharacterSitPoint());
    EXPECT_EQ(crew.back.Owner().Parent(), car.BackCharacterSitPoint());
    EXPECT_EQ(crew.front.Owner().LocalPosition(), Vec3::Zero());
    EXPECT_EQ(crew.back.Owner().LocalPosition(), Vec3::Zero());

    car.RemoveTires();
    crew.container.SetParent(&crew.root);
    crew.container.JumpToDefault();
    crew.v.Run(crew.v.Configs().JumpDuration() + 0.05f);
    EXPECT_EQ(crew.front.Owner().LocalPosition(), (Vec3{0, 0, 1.45f}));
    EXPECT_EQ(crew.back.Owner().LocalPosition(), (Vec3{0, 0, -1.8f}));
    EXPECT_TRUE(car.Owner().IsChildOf(crew.root)) << "the crew still holds the body";

    car.OnDropped();
    crew.container.MoveToDefaultPos();
    crew.v.Run(0.15f);
    EXPECT_EQ(crew.front.Owner().LocalPosition(), (Vec3{0, 0, 1.0f}));
    EXPECT_EQ(crew.back.Owner().LocalPosition(), (Vec3{0, 0, -1.0f}));
    // With the 0.15 s slide this makes 1.6 s since OnDropped, by which time the body has switched
    // itself off.
    crew.v.Run(1.45f);
    EXPECT_FALSE(car.Owner().ActiveSelf());
}
