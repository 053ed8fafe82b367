// Touching pairs that go on from step to step keep their records: what they report, and the handles they hold,
// are those of pairs made anew each step.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/physics/PhysicsWorld.h"
#include "tests/platform/physics/PhysicsTestWorld.h"

using physics_test::Log;
using physics_test::PhysicsTest;
using platform::BoxCollider;
using platform::Rigidbody;
using platform::SceneObject;
using platform::Vec3;

namespace {

class WorldContactsTest : public PhysicsTest {
protected:
    /// A kinematic trigger box of height 1 whose bottom face is `lift` above the ground's top, recording its contacts.
    SceneObject& Item(const std::string& name, float x, float lift = 0) {
        SceneObject& item = Box(name, {x, 0.5f + lift, 0}, Vec3::One(), true);
        Body(item, true);
        Record(item);
        return item;
    }
    /// The log of one step.
    Log Step() {
        log.clear();
        Steps(1);
        return log;
    }
};

}  // namespace

TEST_F(WorldContactsTest, APairWhoseManifoldOutlivesItsTouchEndsAndBeginsAgainWhileAnotherTakesItsPlace) {
    Ground();
    SceneObject& a = Item("A", 0);
    Steps(10);
    // Lifted by a little more than the contact offset: the manifold keeps its points, which no longer touch.
    a.SetPosition({0, 0.515f, 0});
    EXPECT_EQ(Step(), (Log{"A TriggerExit Ground"}));
    EXPECT_EQ(Step(), Log{}) << "near the ground is not on it";
    // A new pair takes the place the ended one left.
    Item("B", 3);
    EXPECT_EQ(Step(), (Log{"B TriggerEnter Ground"}));
    a.SetPosition({0, 0.5f, 0});
    EXPECT_EQ(Step(), (Log{"A TriggerEnter Ground", "B TriggerStay Ground"}));
    EXPECT_EQ(Step(), (Log{"A TriggerStay Ground", "B TriggerStay Ground"}));
    EXPECT_EQ(physics->ContactPairCount(), 2u);
}

// Resting pairs that listen report their stay every step, in the order of their instance ids, while other pairs
// begin and end around them and new resting pairs join (the manifolds move about in Bullet's list meanwhile).
TEST_F(WorldContactsTest, RestingPairsReportEveryStayInIdOrderWhileOtherPairsComeAndGo) {
    Ground();
    std::vector<std::string> resting;
    for (int i = 0; i < 4; ++i) {
        resting.push_back("Item" + std::to_string(i));
        Item(resting.back(), 2.0f * static_cast<float>(i));
    }
    // A row of gates off the ground that a runner crosses, each pair of them beginning and ending in turn.
    for (int i = 0; i < 6; ++i)
        Box("Gate" + std::to_string(i), {1.5f * static_cast<float>(i), 3, 4}, Vec3::One(), true);
    SceneObject& runner = Box("Runner", {-2, 3, 4}, {0.5f, 0.5f, 0.5f});
    Body(runner, true);
    Record(runner);
    Steps(5);
    int gateLines = 0;
    for (int step = 0; step < 60; ++step) {
        runner.SetPosition({-2.0f + 0.2f * static_cast<float>(step), 3, 4});
        if (step % 15 == 7) {
            // A new item lands on the ground: its manifold joins the end of the list, where releases take from.
            resting.push_back("Late" + std::to_string(step));
            Item(resting.back(), -3.0f - static_cast<float>(step) / 5.0f);
        }
        const Log lines = Step();
        Log itemLines;
        Log expected;
        for (const std::string& line : lines) {
            if (line.rfind("Runner ", 0) == 0) ++gateLines;
            else itemLines.push_back(line);
        }
        for (const std::string& name : resting)
            expected.push_back(
                name + (step % 15 == 7 && name == resting.back() ? " TriggerEnter Ground" : " TriggerStay Ground"));
        ASSERT_EQ(itemLines, expected) << "step " << step;
    }
    EXPECT_GT(gateLines, 20) << "the runner met the gates on the way";
    EXPECT_EQ(physics->ContactPairCount(), resting.size()) << "the runner has passed the last gate";
}

// A resting trigger on a child moved from one kinematic body to another goes on as the same pair, now reporting to
// its new body's object and no longer to the old one.
TEST_F(WorldContactsTest, ARestingTriggerMovedToAnotherBodyReportsToTheNewOne) {
    Ground();
    SceneObject& first = world.CreateObject("First");
    SceneObject& second = world.CreateObject("Second");
    for (SceneObject* holder : {&first, &second}) {
        holder->SetPosition({0, 0.5f, 0});
        Body(*holder, true);
        Record(*holder);
    }
    SceneObject& item = Box("Item", {0, 0.5f, 0}, Vec3::One(), true);
    Record(item);
    item.SetParent(&first, true);
    Steps(20);
    EXPECT_GT(physics->RestingPairSkipCount(), 0u);
    EXPECT_EQ(Step(), (Log{"Item TriggerStay Ground", "First TriggerStay Ground"}));
    item.SetParent(&second, true);
    EXPECT_EQ(Step(), (Log{"Item TriggerStay Ground", "Second TriggerStay Ground"}));
    Steps(20);
    EXPECT_EQ(Step(), (Log{"Item TriggerStay Ground", "Second TriggerStay Ground"}));
}

namespace {

/// A trigger item on a kinematic body resting on the ground, and the handles of the three objects a pair of them
/// holds, taken before the first step.
struct HeldScene {
    platform::World world;
    platform::PhysicsWorld physics{world};
    SceneObject* ground = nullptr;
    SceneObject* item = nullptr;
    std::shared_ptr<platform::ObjectHandle> groundCollider, itemCollider, itemBody;
    long groundBefore = 0, itemBefore = 0, bodyBefore = 0;

    HeldScene() {
        ground = &world.CreateObject("Ground");
        ground->SetPosition({0, -0.5f, 0});
        auto& groundBox = ground->AddComponent<BoxCollider>();
        groundBox.SetSize({100, 1, 100});
        item = &world.CreateObject("Item");
        item->SetPosition({0, 0.5f, 0});
        auto& itemBox = item->AddComponent<BoxCollider>();
        itemBox.SetTrigger(true);
        auto& body = item->AddComponent<Rigidbody>();
        body.SetKinematic(true);
        groundCollider = groundBox.Handle();
        itemCollider = itemBox.Handle();
        itemBody = body.Handle();
        groundBefore = groundCollider.use_count();
        itemBefore = itemCollider.use_count();
        bodyBefore = itemBody.use_count();
    }
    void Steps(int count) { world.RunFrames(count, world.Time().fixedDeltaTime); }
};

}  // namespace

// However a resting pair ends, it lets go of its objects' handles at that step; while it rests it holds one each.
TEST(WorldContactsHandlesTest, AnEndedRestingPairLetsGoOfItsObjectsAndAnOngoingOneHoldsThemOnce) {
    struct Ending {
        const char* how;
        std::function<void(HeldScene& s)> apply;
        bool bodyFreed;      ///< the item's rigid body is freed, which drops its own reference
        bool colliderFreed;  ///< the same for the item's collider
    };
    const std::vector<Ending> endings = {
        {"the item moves away",
         [](HeldScene& s) {
             s.item->SetPosition({0, 5, 0});
         },
         false, false},
        {"the item's collider is switched off",
         [](HeldScene& s) { s.item->GetComponent<BoxCollider>()->SetEnabled(false); }, false, false},
        {"the ground is switched off", [](HeldScene& s) { s.ground->SetActive(false); }, false, false},
        {"the item's body is destroyed (a static trigger does not meet the ground)",
         [](HeldScene& s) { s.world.Destroy(s.item->GetComponent<Rigidbody>()); }, true, false},
        {"the item is destroyed", [](HeldScene& s) { s.world.Destroy(s.item); }, true, true},
        {"the layers stop meeting",
         [](HeldScene& s) {
             s.item->SetLayer(3);
             s.physics.IgnoreLayerCollision(0, 3);
         },
         false, false},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.how);
        HeldScene s;
        s.Steps(3);
        const long groundHeld = s.groundCollider.use_count();
        const long itemHeld = s.itemCollider.use_count();
        const long bodyHeld = s.itemBody.use_count();
        EXPECT_GT(groundHeld, s.groundBefore) << "the touching pair holds the ground";
        EXPECT_GT(itemHeld, s.itemBefore) << "and the item";
        EXPECT_GT(bodyHeld, s.bodyBefore) << "and the item's body";
        s.Steps(20);
        EXPECT_GT(s.physics.RestingPairSkipCount(), 0u) << "the pair rests";
        EXPECT_EQ(s.groundCollider.use_count(), groundHeld) << "a pair going on holds nothing more";
        EXPECT_EQ(s.itemCollider.use_count(), itemHeld);
        EXPECT_EQ(s.itemBody.use_count(), bodyHeld);
        ending.apply(s);
        s.Steps(2);
        EXPECT_EQ(s.physics.ContactPairCount(), 0u);
        EXPECT_EQ(s.groundCollider.use_count(), s.groundBefore);
        EXPECT_EQ(s.itemCollider.use_count(), s.itemBefore - (ending.colliderFreed ? 1 : 0));
        EXPECT_EQ(s.itemBody.use_count(), s.bodyBefore - (ending.bodyFreed ? 1 : 0));
    }
}
