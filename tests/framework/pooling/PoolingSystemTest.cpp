/*
 * Checks a pool that copies template objects, hands out free copies by name and takes them back.
 * The copies are made in Start, so a pool needs one frame after its entries and settings are in
 * place before it can serve requests. Whether a copy is free is read from its active state in the
 * hierarchy, with no separate record of what was handed out. Activating, hiding or reparenting a
 * copy therefore changes what the next request returns, and many tests work through exactly that.
 */
#include "framework/pooling/PoolingSystem.h"
#include "platform/reflect/TypeBuilder.h"

#include <gtest/gtest.h>

#include "platform/core/World.h"

using namespace platform;
using ZentroFramework::Game::Utilities::PoolingSystem;

namespace {

// Counts its wake-ups, to show that copies wake like fresh instances.
class Spinner : public Component {
    RACER_OBJECT(Spinner, Component)
public:
    int awakes = 0;
    // The default differs from the 7 set on the templates, so a copy that lost the authored value
    // would show 1.
    float speed = 1.0f;
    void Awake() override { ++awakes; }
};

class PoolingSystemTest : public ::testing::Test {
protected:
    PoolingSystem& MakePool(std::vector<std::pair<SceneObject*, int>> items, bool expand = true,
                            int defaultAmount = 10) {
        SceneObject& host = world.CreateObject("Pool");
        // Moves the pool away from the origin so that mistakes between local and world space show:
        // a template at (1, 2, 3) taken as local to the pool would end up at (101, 2, 3).
        host.SetPosition({100, 0, 0});
        auto& pool = host.AddComponent<PoolingSystem>();
        for (auto [prefab, amount] : items) pool.AddItem(prefab, amount);
        pool.SetPoolExpand(expand);
        pool.SetDefaultPoolAmount(defaultAmount);
        world.Frame(0.02f);  // Start builds the pools
        return pool;
    }

    std::unique_ptr<SceneObject> MakeTemplate(std::string name) {
        // Held by the test and not created in the world, so a template is never one of the objects
        // that the pool hands out.
        auto t = std::make_unique<SceneObject>(std::move(name));
        t->SetLocalPosition({1, 2, 3});
        t->SetLocalRotation(Quat::Euler(0, 45, 0));
        t->CreateChild("model");
        t->AddComponent<Spinner>().speed = 7.0f;
        return t;
    }

    World world;
    std::unique_ptr<SceneObject> tire = MakeTemplate("Tire");
    std::unique_ptr<SceneObject> coin = MakeTemplate("Coin");
};

}  // namespace

RACER_DEFINE_TYPE(Spinner, "PoolingSystemTest.Spinner") { type.Field("speed", &Spinner::speed); }

TEST_F(PoolingSystemTest, BuildsTheAuthoredOrDefaultNumberOfHiddenCopiesAtStart) {
    // An amount of 0 falls back to the default of 10, while the authored 3 is kept.
    auto& pool = MakePool({{tire.get(), 0}, {coin.get(), 3}});
    EXPECT_EQ(PoolingSystem::Instance.Get(), &pool);
    ASSERT_EQ(pool.PooledItems(0).size(), 10u);
    ASSERT_EQ(pool.PooledItems(1).size(), 3u);
    for (SceneObject* copy : pool.PooledItems(0)) {
        EXPECT_FALSE(copy->ActiveSelf());
        EXPECT_EQ(copy->Parent(), &pool.Owner());
        EXPECT_EQ(copy->Name(), "Tire");
        EXPECT_NEAR(Distance(copy->Position(), {1, 2, 3}), 0.0f,
                    1e-4f);  // the template's own placement, in world space
        EXPECT_LT(Angle(copy->Rotation(), Quat::Euler(0, 45, 0)), 0.01f);
        EXPECT_EQ(copy->ChildCount(), 1u);
        const Spinner* spinner = copy->GetComponent<Spinner>();
        ASSERT_NE(spinner, nullptr);
        EXPECT_EQ(spinner->speed, 7.0f);
        // The copy is hidden yet has woken exactly once, so Awake has already run before the first
        // hand-out.
        EXPECT_EQ(spinner->awakes, 1);
    }
}

TEST_F(PoolingSystemTest, NonPositiveAmountsWithANonPositiveDefaultMakeNoCopies) {
    // Both 0 and -2 fall back to the default, which is 0 as well, so Start makes nothing.
    auto& pool = MakePool({{tire.get(), 0}, {coin.get(), -2}}, true, 0);
    EXPECT_TRUE(pool.PooledItems(0).empty());
    EXPECT_TRUE(pool.PooledItems(1).empty());
    SceneObject* grown = pool.InstantiateItem("Tire");  // an empty pool that may grow makes one
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(pool.PooledItems(0).size(), 1u);
}

TEST_F(PoolingSystemTest, InstantiateHandsOutFreeCopiesActivated) {
    auto& pool = MakePool({{tire.get(), 3}});
    SceneObject* a = pool.InstantiateItem("Tire");
    SceneObject* b = pool.InstantiateItem("Tire");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_TRUE(a->ActiveInHierarchy());
    // Copies are searched in list order, so the first request gets index 0. It is then active,
    // which is why the second request gets another one.
    EXPECT_EQ(a, pool.PooledItems(0)[0]);
}

TEST_F(PoolingSystemTest, ADryPoolGrowsOnlyWhenExpansionIsOn) {
    for (bool expand : {true, false}) {
        // Each round uses a world of its own, so the pool from the round with expansion on cannot
        // affect the one with it off.
        World w;
        SceneObject& host = w.CreateObject("Pool");
        auto& pool = host.AddComponent<PoolingSystem>();
        pool.AddItem(tire.get(), 3);
        pool.SetPoolExpand(expand);
        w.Frame(0.02f);
        // Uses up all three copies, so the fourth request can only be met by growing the pool.
        for (int i = 0; i < 3; ++i) ASSERT_NE(pool.InstantiateItem("Tire"), nullptr);
        SceneObject* fourth = pool.InstantiateItem("Tire");
        if (expand) {
            ASSERT_NE(fourth, nullptr);
            EXPECT_TRUE(fourth->ActiveSelf());
            EXPECT_EQ(pool.PooledItems(0).size(), 4u);
        } else {
            EXPECT_EQ(fourth, nullptr);
            EXPECT_EQ(pool.PooledItems(0).size(), 3u);
        }
    }
}

TEST_F(PoolingSystemTest, GetPooledItemDoesNotActivateButExpandsLikeAtStart) {
    auto& pool = MakePool({{tire.get(), 1}});
    SceneObject* first = pool.GetPooledItem("Tire");
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_EQ(pool.GetPooledItem("Tire"), first);  // still free: nothing records the hand-out
    // Being active is what makes the copy count as taken, so the next request finds none free and
    // adds one, hidden and under the pool like those from Start.
    first->SetActive(true);
    SceneObject* grown = pool.GetPooledItem("Tire");
    ASSERT_NE(grown, nullptr);
    EXPECT_FALSE(grown->ActiveSelf());
    EXPECT_EQ(grown->Parent(), &pool.Owner());
}

TEST_F(PoolingSystemTest, AnUnknownNameReturnsNoneAndActivatesNothing) {
    auto& pool = MakePool({{tire.get(), 2}});
    // Expansion is on in this pool, yet a name without an entry still does not lead to a new copy.
    EXPECT_EQ(pool.InstantiateItem("tire"), nullptr);  // case-sensitive
    EXPECT_EQ(pool.InstantiateItem("Saw", {1, 1, 1}), nullptr);
    for (SceneObject* copy : pool.PooledItems(0)) EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_EQ(pool.PooledItems(0).size(), 2u);
}

TEST_F(PoolingSystemTest, OnlyTheFirstEntryOfANameIsUsed) {
    auto twin = MakeTemplate("Tire");
    // Expansion is off, otherwise the second request would be met by growing entry 0. The five
    // free copies of entry 1 have the same name and are still not considered.
    auto& pool = MakePool({{tire.get(), 1}, {twin.get(), 5}}, false);
    ASSERT_NE(pool.InstantiateItem("Tire"), nullptr);
    EXPECT_EQ(pool.InstantiateItem("Tire"), nullptr);
    for (SceneObject* copy : pool.PooledItems(1)) EXPECT_FALSE(copy->ActiveSelf());
}

TEST_F(PoolingSystemTest, ObjectsFreedByOtherMeansAreHandedOutAgain) {
    auto& pool = MakePool({{tire.get(), 1}}, false);
    SceneObject* a = pool.InstantiateItem("Tire");
    ASSERT_NE(a, nullptr);
    // Hiding the object directly is enough to free it; DestroyItem is not needed.
    a->SetActive(false);
    EXPECT_EQ(pool.InstantiateItem("Tire"), a);

    SceneObject& hiddenParent = world.CreateObject("hidden");
    hiddenParent.SetActive(false);
    a->SetParent(&hiddenParent, true);  // active itself, but not in the hierarchy
    // Hiding the parent of copies still in use makes them available too, so the pool may give them
    // to someone else.
    EXPECT_EQ(pool.GetPooledItem("Tire"), a);
}

TEST_F(PoolingSystemTest, TheOneArgumentFormShowsTheObjectWhereItWasLastLeft) {
    auto& pool = MakePool({{tire.get(), 1}}, false);
    SceneObject* fresh = pool.InstantiateItem("Tire");
    EXPECT_NEAR(Distance(fresh->Position(), {1, 2, 3}), 0.0f, 1e-4f);
    EXPECT_EQ(fresh->Parent(), &pool.Owner());
    // The pose is not reset on return or hand-out, so the copy reappears at (9, 9, 9) and not at
    // the template's (1, 2, 3). A caller that needs a known place has to pass one.
    fresh->SetPosition({9, 9, 9});
    fresh->SetActive(false);
    SceneObject* again = pool.InstantiateItem("Tire");
    EXPECT_EQ(again, fresh);
    EXPECT_EQ(again->Position(), (Vec3{9, 9, 9}));
}

TEST_F(PoolingSystemTest, PlacementFormsSetPoseThenParentThenActivate) {
    auto& pool = MakePool({{tire.get(), 3}}, false);
    // The position is in world space: taken as local to the pool at x = 100, it would come out at
    // (105, 0, 5).
    SceneObject* two = pool.InstantiateItem("Tire", {5, 0, 5});
    EXPECT_NEAR(Distance(two->Position(), {5, 0, 5}), 0.0f, 1e-4f);
    const Quat turn = Quat::Euler(0, 90, 0);
    SceneObject* three = pool.InstantiateItem("Tire", {6, 0, 6}, turn);
    EXPECT_LT(Angle(three->Rotation(), turn), 0.01f);
    SceneObject& hand = world.CreateObject("hand");
    hand.SetPosition({-4, 1, 0});
    // The hand is both moved and turned, so a pose applied as local would show: a turn of 90
    // degrees under one of -30 would come out as 60.
    hand.SetRotation(Quat::Euler(0, -30, 0));
    SceneObject* four = pool.InstantiateItem("Tire", {7, 0, 7}, turn, &hand);
    EXPECT_EQ(four->Parent(), &hand);
    EXPECT_NEAR(Distance(four->Position(), {7, 0, 7}), 0.0f, 1e-4f);
    EXPECT_LT(Angle(four->Rotation(), turn), 0.01f);
    EXPECT_TRUE(four->ActiveInHierarchy());
}

TEST_F(PoolingSystemTest, DestroyItemReturnsTheObjectAfterTheDelay) {
    auto& pool = MakePool({{tire.get(), 1}}, false);
    SceneObject& hand = world.CreateObject("hand");
    SceneObject* t = pool.InstantiateItem("Tire", {3, 3, 3}, Quat::Identity(), &hand);
    pool.DestroyItem(t, 0.5f);
    // Four frames of 0.1 make 0.4, short of the 0.5 delay. Until then the object stays active and
    // counts as taken, so the request below finds nothing.
    world.RunFrames(4, 0.1f);
    EXPECT_TRUE(t->ActiveSelf());
    EXPECT_EQ(pool.InstantiateItem("Tire"), nullptr);
    world.Frame(0.1f);
    EXPECT_FALSE(t->ActiveSelf());
    // The object goes back under the pool but keeps its world position, even though the pool
    // itself is at x = 100.
    EXPECT_EQ(t->Parent(), &pool.Owner());
    EXPECT_NEAR(Distance(t->Position(), {3, 3, 3}), 0.0f, 1e-4f);
    EXPECT_EQ(pool.InstantiateItem("Tire"), t);
}

TEST_F(PoolingSystemTest, DestroyItemOnAForeignObjectHidesItButNeverHandsItOut) {
    auto& pool = MakePool({{tire.get(), 1}}, false);
    // Has the same name as the template, so a pool that searched its children by name would find
    // it. The last request shows that only the pool's own list counts: the stranger is hidden,
    // under the pool and still not returned.
    SceneObject& stranger = world.CreateObject("Tire");
    pool.DestroyItem(&stranger, 0.0f);
    world.Frame(0.02f);
    EXPECT_FALSE(stranger.ActiveSelf());
    EXPECT_EQ(stranger.Parent(), &pool.Owner());
    SceneObject* a = pool.InstantiateItem("Tire");
    EXPECT_NE(a, &stranger);
    EXPECT_EQ(pool.InstantiateItem("Tire"), nullptr);
}

TEST_F(PoolingSystemTest, DestroyItemDoesNothingOnceThePoolIsGone) {
    auto& pool = MakePool({{tire.get(), 1}}, false);
    SceneObject& stray = world.CreateObject("stray");
    pool.DestroyItem(&stray, 0.3f);
    // Removes the pool before the 0.3 delay is over. The five frames then run to 0.5, past the
    // moment of return, and the object stays active and without a parent.
    world.Destroy(&pool.Owner());
    world.RunFrames(5, 0.1f);
    EXPECT_TRUE(stray.ActiveSelf());
    EXPECT_EQ(stray.Parent(), nullptr);
}

TEST_F(PoolingSystemTest, RequestsBeforeStartReturnNone) {
    // Built by hand because MakePool runs the first frame itself, and this test needs the time
    // before it.
    SceneObject& host = world.CreateObject("Pool");
    auto& pool = host.AddComponent<PoolingSystem>();
    pool.AddItem(tire.get(), 2);
    EXPECT_EQ(pool.InstantiateItem("Tire"), nullptr);
    world.Frame(0.02f);
    EXPECT_NE(pool.InstantiateItem("Tire"), nullptr);
}

TEST_F(PoolingSystemTest, InstanceIsThePoolThatWokeLast) {
    auto& first = MakePool({});
    EXPECT_EQ(PoolingSystem::Instance.Get(), &first);
    // The first pool still exists in the same world, so the shared reference moves on when a
    // second one wakes, without the first being destroyed.
    auto& second = MakePool({});
    EXPECT_EQ(PoolingSystem::Instance.Get(), &second);
}

TEST_F(PoolingSystemTest, TheEntryRecordIsRegisteredForContent) {
    // These are the names that scene files use for the component and its fields, so changing a
    // registered name breaks existing content even where the C++ still compiles.
    const auto* pool = reflect::TypeRegistry::Instance().Find("PoolingSystem");
    ASSERT_NE(pool, nullptr);
    for (const char* f : {"poolingItems", "defaultPoolAmount", "poolExpand"})
        EXPECT_NE(pool->FindField(f), nullptr) << f;
    // The record for one entry is registered as a type of its own, with the component's name and a
    // dot in front.
    const auto* item = reflect::TypeRegistry::Instance().Find("PoolingSystem.PoolingItems");
    ASSERT_NE(item, nullptr);
    EXPECT_NE(item->FindField("prefab"), nullptr);
    EXPECT_NE(item->FindField("amount"), nullptr);
}
