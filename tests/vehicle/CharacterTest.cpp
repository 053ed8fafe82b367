/*
 * Tests a single crew member: its slides along local z, its jumps into a seat and back, the spot
 * it remembers, and the tire it takes from the pool, hides or drops. CrewScene supplies the world,
 * the pool and a root, and Member() spawns a character under that root. Poses are mostly compared
 * in the parent's space, so the current parent decides what an expected position means. The last
 * test needs no crew and inspects the eyes on the template's head.
 */
#include "vehicle/Character.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Clone.h"
#include "platform/render/MeshRenderer.h"
#include "tests/vehicle/VehicleTestWorld.h"
#include "vehicle/Tire.h"

using platform::Ref;
using platform::SceneObject;
using platform::Vec3;
using vehicle_test::Must;
using vehicle_test::VehicleWorld;

namespace {

// No coordinate is zero and z matches none of the slide targets, so a slide that disturbs x or y,
// or does not run at all, shows up.
constexpr Vec3 kStandingSpot{0.3f, 0.2f, 1.2f};

// The root is moved and turned 15 degrees so that mixing up local and world coordinates gives a
// wrong answer instead of passing by chance.
struct CrewScene {
    VehicleWorld v;
    ZentroFramework::Game::Utilities::PoolingSystem& pool = v.MakeTirePool(3);
    SceneObject& root = v.world.CreateObject("RacerRoot");

    CrewScene() {
        root.SetPosition({5, 0, 20});
        root.SetEulerAngles({0, 15, 0});
    }
    Character& Member(CharacterType type, Vec3 local = kStandingSpot) {
        SceneObject& member = v.Spawn("templates/vehicle/CrewMember", {}, &root);
        member.SetLocalPosition(local);
        Character& c = Must(member.GetComponent<Character>(), "character");
        vehicle_test::SetAuthoredField(c, "characterType", type);
        // Enabled again so that the authored spot is the one remembered, as when the level loads.
        c.SetEnabled(false);
        c.SetEnabled(true);
        return c;
    }
    static Tire& HeldTire(Character& c) { return Must(c.CurrentTire(), "held tire"); }
};

}  // namespace

TEST(CharacterTest, ContentSetsTheAuthoredFieldsUnderTheirNamesInDeclaredOrder) {
    // The vectors are compared element by element, so reordering the fields fails just as renaming
    // one does.
    EXPECT_EQ(
        vehicle_test::OwnFieldNames(Character::StaticType()),
        (std::vector<std::string>{"tirePoint", "characterType", "gameConfigs", "tirePrefab", "tire", "firstPos"}));
    EXPECT_EQ(vehicle_test::MissingOperations(Character::StaticType(),
                                              {"MoveToCarryPos", "MoveToDefaultPos", "EnableTire", "DisableTire",
                                               "DropTire", "JumpToSit", "SetParent", "JumpToDefaultPoint"}),
              std::vector<std::string>{});
}

TEST(CharacterTest, SlidesAlongItsLocalZToTheSpotOfItsTypeInATenthOfASecond) {
    struct Case {
        CharacterType type;
        bool carry;
        float z;
    };
    // Each case starts at z 1.2, so the distance runs from 0.2 (to 1.0) up to 3.0 (to -1.8), yet
    // all must arrive in the same time: the slide has a fixed duration, not a fixed speed.
    const Case cases[] = {
        {CharacterType::Front, true, 1.45f},
        {CharacterType::Back, true, -1.8f},
        {CharacterType::Front, false, 1.0f},
        {CharacterType::Back, false, -1.0f},
    };
    for (const Case& c : cases) {
        CrewScene s;
        Character& member = s.Member(c.type);
        if (c.carry) member.MoveToCarryPos();
        else member.MoveToDefaultPos();
        s.v.Run(0.05f);
        const float midway = member.Owner().LocalPosition().z;
        EXPECT_GT(std::abs(midway - kStandingSpot.z), 0.0f);
        EXPECT_GT(std::abs(midway - c.z), 0.0f) << "still on the way";
        s.v.Run(0.1f);
        EXPECT_EQ(member.Owner().LocalPosition(), (Vec3{kStandingSpot.x, kStandingSpot.y, c.z}));
    }
}

TEST(CharacterTest, JumpsIntoASeatTwoUnitsAwayAlongAnArcAndLandsExactlyOnItsOriginWithItsWorldRotationKept) {
    CrewScene s;
    Character& member = s.Member(CharacterType::Front);
    SceneObject& seat = s.v.world.CreateObject("FrontSeat");
    const Vec3 start = member.Owner().Position();
    seat.SetPosition(start + Vec3{0, 0, 2});
    // The seat's own yaw exposes a jump that copies the seat's rotation instead of keeping the
    // member's.
    seat.SetEulerAngles({0, 70, 0});
    const platform::Quat worldRotation = member.Owner().Rotation();

    member.JumpToSit(&seat);
    // The parent changes at once, before a frame has run. From here the local position is the
    // offset from the seat, which the jump brings to zero.
    EXPECT_EQ(member.Owner().Parent(), &seat);
    EXPECT_NEAR(platform::Distance(member.Owner().Position(), start), 0.0f, 1e-4f) << "re-parented in place";

    const auto& configs = s.v.Configs();
    float highest = -1e9f;
    // The cast drops any fraction of a frame, so two more are added to be sure the landing is
    // included: a quotient of 29.9 gives 29 + 2 = 31 frames.
    int frames = static_cast<int>(configs.JumpDuration() / vehicle_test::kFrame) + 2;
    for (int i = 0; i < frames; ++i) {
        s.v.Frame();
        highest = std::max(highest, member.Owner().LocalPosition().y);
    }
    // Start and seat are equally high, so local y begins and ends at 0 and its peak is the jump
    // power itself. The tolerance allows for the peak falling between two frames.
    EXPECT_NEAR(highest, configs.JumpPower(), 0.05f) << "the arc rises by the jump power";
    EXPECT_EQ(member.Owner().LocalPosition(), Vec3::Zero());
    EXPECT_NEAR(platform::Angle(member.Owner().Rotation(), worldRotation), 0.0f, 1e-3f);
}

TEST(CharacterTest, JumpsBackUnderItsRootToTheCarrySpotAlongAnArcThatDips) {
    struct Case {
        CharacterType type;
        float carryZ;
    };
    for (const Case& c : {Case{CharacterType::Front, 1.45f}, Case{CharacterType::Back, -1.8f}}) {
        CrewScene s;
        Character& member = s.Member(c.type);
        SceneObject& seat = s.v.world.CreateObject("Seat");
        seat.SetPosition(s.root.TransformPoint({0, 1, 0}));
        member.JumpToSit(&seat);
        s.v.Run(0.5f);

        member.SetParent(&s.root);
        EXPECT_EQ(member.Owner().Parent(), &s.root);
        EXPECT_NEAR(platform::Distance(member.Owner().Position(), seat.Position()), 0.0f, 1e-4f);
        // Read after SetParent, so it is in the root's space like the landing spot.
        const Vec3 from = member.Owner().LocalPosition();
        member.JumpToDefaultPoint();
        float lowest = 1e9f;
        for (int i = 0; i < 30; ++i) {
            s.v.Frame();
            lowest = std::min(lowest, member.Owner().LocalPosition().y);
        }
        EXPECT_EQ(member.Owner().Parent(), &s.root);
        // The landing point combines the remembered x and y with the carry z of the member's type;
        // the remembered z of 1.2 is not used.
        EXPECT_EQ(member.Owner().LocalPosition(), (Vec3{member.FirstPos().x, member.FirstPos().y, c.carryZ}));
        EXPECT_EQ(member.FirstPos(), kStandingSpot);
        // The jump starts at y 1 and ends at 0.2, so the arc has to pass below 0.2 - 1.0 = -0.8.
        EXPECT_LT(lowest, std::min(from.y, kStandingSpot.y) - 1.0f) << "the arc bends downwards";
    }
}

TEST(CharacterTest, RemembersWhereItStoodEachTimeItIsEnabled) {
    CrewScene s;
    Character& member = s.Member(CharacterType::Back, {1, 0, -1});
    EXPECT_EQ(member.FirstPos(), (Vec3{1, 0, -1}));
    // Moving alone leaves the remembered spot unchanged. Only the switch off and on below records
    // the new one, and toggling the whole object counts just as toggling the component does in
    // Member().
    member.Owner().SetLocalPosition({2, 0, -3});
    EXPECT_EQ(member.FirstPos(), (Vec3{1, 0, -1}));
    member.Owner().SetActive(false);
    member.Owner().SetActive(true);
    EXPECT_EQ(member.FirstPos(), (Vec3{2, 0, -3}));
}

TEST(CharacterTest, EachMemberTakesATireFromThePoolNamedByItsOwnTemplateIntoItsHand) {
    CrewScene s;
    std::unique_ptr<SceneObject> spare = platform::CloneSceneObject(s.v.Prototype("templates/vehicle/Tire"));
    // Tires are requested by the template's name, so the clone needs a name of its own to be told
    // apart from the first entry.
    spare->SetName("SpareTire");
    s.pool.AddItem(spare.get(), 2);
    Character& front = s.Member(CharacterType::Front);
    Character& back = s.Member(CharacterType::Back, {0, 0, -1});
    vehicle_test::SetAuthoredField(back, "tirePrefab", Ref<SceneObject>(spare.get()));
    s.v.Frame();

    front.EnableTire();
    back.EnableTire();
    Tire& frontTire = CrewScene::HeldTire(front);
    Tire& backTire = CrewScene::HeldTire(back);
    // Entry 0 is the one MakeTirePool set up and entry 1 is the spare added above.
    auto inPool = [&](size_t entry, Tire& t) {
        auto items = s.pool.PooledItems(entry);
        return std::find(items.begin(), items.end(), &t.Owner()) != items.end();
    };
    EXPECT_TRUE(inPool(0, frontTire));
    EXPECT_TRUE(inPool(1, backTire));
    EXPECT_EQ(frontTire.Owner().Parent(), front.TirePoint());
    EXPECT_EQ(backTire.Owner().Parent(), back.TirePoint());
    EXPECT_TRUE(frontTire.Owner().ActiveInHierarchy());
    s.v.Run(0.25f);
    EXPECT_EQ(frontTire.Owner().LocalScale(), (Vec3{0.6f, 0.6f, 0.6f}));
    EXPECT_EQ(backTire.Owner().LocalScale(), (Vec3{0.6f, 0.6f, 0.6f}));
}

TEST(CharacterTest, DisablingTheHeldTireHidesItInTheHandAndFreesItForThePool) {
    CrewScene s;
    Character& member = s.Member(CharacterType::Front);
    s.v.Frame();
    member.EnableTire();
    Tire& tire = CrewScene::HeldTire(member);
    member.DisableTire();
    EXPECT_FALSE(tire.Owner().ActiveSelf());
    EXPECT_EQ(tire.Owner().Parent(), member.TirePoint());
    // Hiding keeps both the parent and the pointer, while the pool already counts the tire as
    // free. A non-null CurrentTire therefore does not prove that a tire is showing in the hand.
    EXPECT_EQ(member.CurrentTire(), &tire);
    EXPECT_EQ(s.pool.GetPooledItem("Tire"), &tire.Owner());
}

TEST(CharacterTest, ADroppedHandTireFliesOffLikeOneKnockedOffACar) {
    CrewScene s;
    Character& member = s.Member(CharacterType::Front);
    s.v.Frame();
    member.EnableTire();
    s.v.Run(0.3f);
    Tire& tire = CrewScene::HeldTire(member);
    const float startY = tire.Owner().Position().y;
    member.DropTire();
    EXPECT_EQ(tire.Owner().Parent(), nullptr);
    EXPECT_FALSE(Must(tire.Owner().GetComponent<platform::Rigidbody>()).IsKinematic());
    s.v.Run(0.2f);
    EXPECT_GT(tire.Owner().Position().y, startY + 1.0f) << "thrown upwards";
    // This makes 1.4 s since the drop, with the tire still active; the next 0.15 s brings it to
    // 1.55 s, when it must be hidden. The switch-off is thus pinned between those two times.
    s.v.Run(1.2f);
    EXPECT_TRUE(tire.Owner().ActiveSelf());
    s.v.Run(0.15f);
    EXPECT_FALSE(tire.Owner().ActiveSelf());
    EXPECT_EQ(tire.Owner().LocalScale(), (Vec3{0.375f, 0.375f, 0.375f}));
    EXPECT_EQ(member.CurrentTire(), &tire);
}

TEST(CharacterTest, WithoutAFreeTireOrBeforeAnyTireTheHandOperationsDoNothing) {
    CrewScene s;
    Character& member = s.Member(CharacterType::Front);
    member.DisableTire();
    member.DropTire();
    EXPECT_EQ(member.CurrentTire(), nullptr);
    // Without expansion, and with every copy marked active below, the pool has nothing left to
    // hand out.
    s.pool.SetPoolExpand(false);
    s.v.Frame();
    for (SceneObject* copy : s.pool.PooledItems(0)) copy->SetActive(true);
    // Capture begins right before the call, so the single warning counted comes from the failed
    // EnableTire.
    platform::LogCapture log;
    member.EnableTire();
    EXPECT_EQ(member.CurrentTire(), nullptr);
    EXPECT_EQ(log.Count(platform::LogLevel::Warning), 1);
}

TEST(CharacterTest, EachMemberLooksForwardWithTwoDarkEyesSetSideBySideOnTheFrontOfItsHead) {
    VehicleWorld v;
    SceneObject& member = v.Spawn("templates/vehicle/CrewMember", {2, 0, 5});
    member.SetEulerAngles({0, 40, 0});
    SceneObject& head = Must(member.Find("Model/Hips/Torso/Head"), "head");
    const platform::MeshRenderer& skull = Must(head.GetComponent<platform::MeshRenderer>(), "head shape");
    // Head and eye positions are brought into the member's space, where +z is forward whatever the
    // spawn position and the 40 degree turn.
    const Vec3 skullCentre = member.InverseTransformPoint(head.TransformPoint(skull.Center()));
    std::vector<Vec3> eyes;
    for (const auto& child : head.Children()) {
        const platform::MeshRenderer* part = child->GetComponent<platform::MeshRenderer>();
        if (!part || !part->SharedMaterial()) continue;
        const platform::Color c = part->SharedMaterial()->MainColor();
        // Dark means the three channels add up to less than 0.6: 0.1 each gives 0.3 and counts as
        // an eye, 0.5 each gives 1.5 and does not.
        if (c.r + c.g + c.b < 0.6f) eyes.push_back(member.InverseTransformPoint(child->Position()));
    }
    ASSERT_EQ(eyes.size(), 2u);
    EXPECT_NEAR(eyes[0].x, -eyes[1].x, 1e-4f) << "mirrored about the face's middle";
    EXPECT_GT(std::abs(eyes[0].x), 0.04f) << "apart, not one blot";
    EXPECT_NEAR(eyes[0].y, eyes[1].y, 1e-4f);
    for (const Vec3& eye : eyes) {
        // The skull's surface lies half its depth from the centre, and the eye must sit between
        // 0.4 and 0.6 of it. For a depth of 0.3 that is 0.12 to 0.18 around a surface at 0.15.
        EXPECT_GT(eye.z - skullCentre.z, skull.Size().z * 0.4f) << "on the front of the head, where the member walks";
        EXPECT_LT(eye.z - skullCentre.z, skull.Size().z * 0.6f) << "on its surface, not floating ahead of it";
    }
}
