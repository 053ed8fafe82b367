/*
 * Checks the coin burst. When it wakes, CurrencyMovementHandler fills a queue with hidden copies
 * of a coin template; AddCoins then takes copies from that queue, scatters them around a point and
 * shows them, and AnimatedCoin flies each one to the target and hides it there. The tests watch
 * the copies as children of the burst object and step the world frame by frame where flight
 * matters. Several of them guard the randomness: it repeats for a seed, follows the world's seed
 * and leaves the world's own generator alone.
 */
#include "economy/CurrencyMovementHandler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/AnimatedCoin.h"
#include "platform/core/World.h"
#include "platform/reflect/FieldAccess.h"
#include "platform/screen/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

using GameAssets::Scripts::UI::AnimatedCoin;
using GameAssets::Scripts::UI::CurrencyMovementHandler;
using platform::SceneObject;

namespace {

// A burst with a coin template that flies (AnimatedCoin) and a target at (0, 500, 0).
struct BurstRig {
    explicit BurstRig(int maxCoins = 100) {
        SceneObject& root = world.CreateObject("Burst");
        // The handler makes its copies as it wakes, so the root stays inactive until the template,
        // the target and the count are in place.
        root.SetActive(false);
        coin = &root.CreateChild("Coin");
        coin->SetActive(false);
        // A placement with three different, non-zero coordinates, so copies standing at the
        // template's place can be told from ones at the origin.
        coin->SetPosition({3, 4, 5});
        coin->AddComponent<platform::RectTransform>();
        coin->AddComponent<AnimatedCoin>();
        target = &root.CreateChild("Target");
        target->SetPosition({0, 500, 0});
        handler = &root.AddComponent<CurrencyMovementHandler>();
        platform::FieldAccess fields(*handler);
        EXPECT_TRUE(fields.Set("animatedCoinPrefab", coin).Ok());
        EXPECT_TRUE(fields.Set("target", target).Ok());
        EXPECT_TRUE(fields.Set("maxCoins", maxCoins).Ok());
        root.SetActive(true);
        burst = &root;
    }
    // The coins now visible, in child order. The template and the target are children as well and
    // are filtered out. A coin that has arrived is inactive and drops out too.
    [[nodiscard]] std::vector<SceneObject*> Shown() const {
        std::vector<SceneObject*> out;
        for (const auto& child : burst->Children())
            if (child.get() != coin && child.get() != target && child->ActiveSelf()) out.push_back(child.get());
        return out;
    }

    platform::World world;
    SceneObject* burst = nullptr;
    SceneObject* coin = nullptr;
    SceneObject* target = nullptr;
    CurrencyMovementHandler* handler = nullptr;
};

}  // namespace

TEST(CurrencyMovementHandlerTest, WakesWithHiddenCopiesAtTheTemplatesPlacementAndBecomesTheInstance) {
    BurstRig rig(12);
    EXPECT_EQ(CurrencyMovementHandler::Instance.Get(), rig.handler);
    EXPECT_EQ(rig.handler->QueuedCoins(), 12u);
    EXPECT_EQ(rig.burst->Children().size(), 14u) << "twelve copies beside the template and the target";
    EXPECT_TRUE(rig.Shown().empty());
    EXPECT_EQ(rig.handler->TargetPosition().y, 500.0f);
    for (const auto& child : rig.burst->Children()) {
        // The target has a place of its own. The template is still checked with its copies, and it
        // stands at the same point.
        if (child.get() == rig.target) continue;
        EXPECT_EQ(child->Position().x, 3.0f);
        EXPECT_EQ(child->Position().z, 5.0f);
    }
}

TEST(CurrencyMovementHandlerTest, ScattersOnlyTheXCoordinateWithinTheSpread) {
    BurstRig rig;
    rig.handler->AddCoins({10, 20, 0}, 3);
    const auto shown = rig.Shown();
    ASSERT_EQ(shown.size(), 3u);
    bool anyMoved = false;
    for (const SceneObject* c : shown) {
        // The start is x = 10 and the spread reaches 50 to either side, which gives -40 to 60. The
        // other two coordinates must match exactly.
        EXPECT_GE(c->Position().x, -40.0f);
        EXPECT_LE(c->Position().x, 60.0f);
        EXPECT_EQ(c->Position().y, 20.0f);
        EXPECT_EQ(c->Position().z, 0.0f);
        // One coin may land on x = 10 by chance, so it is enough that some coin has moved.
        anyMoved = anyMoved || c->Position().x != 10.0f;
    }
    EXPECT_TRUE(anyMoved) << "the x is scattered";
}

// The burst plays after the race on the world that ran it: showing coins and flying them home must leave the
// world's generator exactly where the race left it.
TEST(CurrencyMovementHandlerTest, ABurstAndItsFlightsLeaveTheWorldsGeneratorUntouched) {
    BurstRig rig;
    rig.world.Rng().Seed(42);
    (void)rig.world.Rng().NextU32();  // mid-race, not at a fresh seed
    // A copy by value, so it keeps the state from before the burst while the world's generator is
    // in use.
    const platform::Random before = rig.world.Rng();
    rig.handler->AddCoins({0, 0, 0}, 30);
    rig.handler->AddCoinsAtOrigin(10);
    // Ninety frames are 1.5 seconds, which has to be long enough for every flight to finish, since
    // 30 + 10 = 40 arrivals are expected below.
    for (int frame = 0; frame < 90; ++frame) rig.world.Frame(1.0f / 60.0f);
    size_t arrived = 0;
    // The walk also meets the target, which has no AnimatedCoin, and the template and unused
    // copies, which have one but have not arrived.
    for (const auto& child : rig.burst->Children())
        if (const auto* flight = child->GetComponent<AnimatedCoin>(); flight && flight->Arrived()) ++arrived;
    EXPECT_EQ(arrived, 40u) << "every coin drew a duration and flew";
    platform::Random expected = before;
    // Comparing several draws in a row shows that both generators are in the same state; a single
    // stray draw during the burst would shift the sequence.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(rig.world.Rng().NextU32(), expected.NextU32()) << "draw " << i;
}

// Two bursts on worlds of different seeds scatter differently: the burst's generator follows the world's seed.
TEST(CurrencyMovementHandlerTest, TheBurstsGeneratorFollowsTheWorldsSeed) {
    std::vector<float> xs[2];
    for (int run = 0; run < 2; ++run) {
        platform::World world;
        // The seed is the only difference between the two runs and is in place before the handler
        // wakes, so different positions can come only from it.
        world.Rng().Seed(run == 0 ? 7 : 8);
        SceneObject& root = world.CreateObject("Burst");
        root.SetActive(false);
        // A bare template without AnimatedCoin or a target: the copies do not fly, and the
        // scattered x can be read as it was drawn.
        SceneObject& coin = root.CreateChild("Coin");
        coin.SetActive(false);
        auto& handler = root.AddComponent<CurrencyMovementHandler>();
        platform::FieldAccess fields(handler);
        ASSERT_TRUE(fields.Set("animatedCoinPrefab", &coin).Ok());
        ASSERT_TRUE(fields.Set("maxCoins", 4).Ok());
        root.SetActive(true);
        handler.AddCoins({0, 0, 0}, 4);
        for (const auto& child : root.Children())
            if (child.get() != &coin && child->ActiveSelf()) xs[run].push_back(child->Position().x);
    }
    ASSERT_EQ(xs[0].size(), 4u);
    EXPECT_NE(xs[0], xs[1]);
}

TEST(CurrencyMovementHandlerTest, TheQueueRunsOutAndIsNeverRefilled) {
    struct Call {
        int amount;
        size_t shownAfter;
    };
    BurstRig rig;
    // The calls add up, so their order matters. From 100 queued coins, 0 and -4 take none and 80
    // leaves 20; the request for 30 then gets just those 20, for 100 shown, and the last 5 get
    // nothing.
    const std::vector<Call> calls = {{0, 0}, {-4, 0}, {80, 80}, {30, 100}, {5, 100}};
    for (const Call& c : calls) {
        rig.handler->AddCoins({0, 0, 0}, c.amount);
        EXPECT_EQ(rig.Shown().size(), c.shownAfter) << "after AddCoins(" << c.amount << ")";
    }
    EXPECT_EQ(rig.handler->QueuedCoins(), 0u);
}

TEST(CurrencyMovementHandlerTest, TheSameSeedScattersTheSameWay) {
    std::vector<float> first;
    for (int run = 0; run < 2; ++run) {
        BurstRig rig;
        // No seed is set, so both runs start from the one a new world has. Shown() keeps the child
        // order, so the lists compare coin by coin.
        rig.handler->AddCoins({0, 0, 0}, 4);
        std::vector<float> xs;
        for (const SceneObject* c : rig.Shown()) xs.push_back(c->Position().x);
        if (run == 0) first = xs;
        else EXPECT_EQ(xs, first);
    }
}

TEST(AnimatedCoinTest, AShownCoinFliesToTheTargetWithinTheDurationRangeAndHides) {
    BurstRig rig;
    rig.handler->AddCoins({0, -100, 0}, 1);
    // at() throws if no coin was shown, which fails the test before an invalid pointer is used.
    SceneObject* shown = rig.Shown().at(0);
    const auto* flight = shown->GetComponent<AnimatedCoin>();
    ASSERT_NE(flight, nullptr);
    float lastY = -100.0f;
    float elapsed = 0;
    // The five-second limit ends the loop if the coin never hides.
    while (shown->ActiveSelf() && elapsed < 5.0f) {
        rig.world.Frame(1.0f / 60.0f);
        elapsed += 1.0f / 60.0f;
        // The coin hides in the frame in which it arrives, so the checks below see it only in
        // flight; its final position is checked after the loop.
        if (!shown->ActiveSelf()) break;
        EXPECT_GE(shown->Position().y, lastY) << "it only climbs toward the counter";
        lastY = shown->Position().y;
        const auto* rect = shown->GetComponent<platform::RectTransform>();
        EXPECT_EQ(rect->AnchoredPosition().y, shown->Position().y) << "the drawn rectangle follows the coin";
    }
    EXPECT_TRUE(flight->Arrived());
    EXPECT_GE(flight->Duration(), rig.handler->MinAnimDuration());
    EXPECT_LE(flight->Duration(), rig.handler->MaxAnimDuration());
    // Flights end on a frame boundary, so up to two frames beyond the longest duration are
    // allowed.
    EXPECT_LE(elapsed, rig.handler->MaxAnimDuration() + 2.0f / 60.0f);
    EXPECT_EQ(shown->Position().y, 500.0f);
    // One of the 100 coins was taken, and its arrival does not bring the count back up.
    EXPECT_EQ(rig.handler->QueuedCoins(), 99u) << "an arrived coin does not go back to the queue";
}

TEST(CurrencyMovementHandlerTest, CoinsFlyToAnEdgeAnchoredTargetWhereverTheScreenPutsIt) {
    // The expected position is half the screen less the inset. At 720 x 1280 that is 360 - 100 =
    // 260 across and 640 - 50 = 590 up; at 1280 x 720 it is 640 - 100 = 540 and 360 - 50 = 310.
    struct Case {
        int width, height;
        platform::Vec2 expected;  // canvas units from the burst's centre
    };
    // The counter sits 100 x 50 units in from the top-right corner; with the reference's area the canvas scale is 1.
    for (const Case& c : {Case{720, 1280, {260, 590}}, Case{1280, 720, {540, 310}}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        platform::World world;
        platform::Screen screen;
        screen.SetSize(c.width, c.height);
        const auto service = world.RegisterService<platform::Screen>(screen);
        SceneObject& root = world.CreateObject("Canvas");
        root.SetActive(false);
        root.AddComponent<platform::Canvas>();
        SceneObject& burstObject = root.CreateChild("Burst");
        // Stretched over the whole canvas, so the burst's centre is the canvas's centre and the
        // offsets above can be measured from it.
        burstObject.AddComponent<platform::RectTransform>().Stretch();
        SceneObject& coin = burstObject.CreateChild("Coin");
        coin.SetActive(false);
        coin.AddComponent<platform::RectTransform>();
        coin.AddComponent<AnimatedCoin>();
        SceneObject& counter = root.CreateChild("Counter");
        auto& counterRect = counter.AddComponent<platform::RectTransform>();
        counterRect.SetAnchorMin({1, 1});
        counterRect.SetAnchorMax({1, 1});
        counterRect.SetAnchoredPosition({-100, -50});
        counterRect.SetSizeDelta({80, 80});
        counter.SetPosition({-84, 512, 0});  // a stale authored position must not win
        auto& handler = burstObject.AddComponent<CurrencyMovementHandler>();
        platform::FieldAccess fields(handler);
        ASSERT_TRUE(fields.Set("animatedCoinPrefab", &coin).Ok());
        ASSERT_TRUE(fields.Set("target", &counter).Ok());
        ASSERT_TRUE(fields.Set("maxCoins", 4).Ok());
        // No frame runs between waking and the checks, so the handler has to work out the anchored
        // position from the rectangles by itself.
        root.SetActive(true);
        EXPECT_NEAR(handler.TargetPosition().x, c.expected.x, 0.5f);
        EXPECT_NEAR(handler.TargetPosition().y, c.expected.y, 0.5f);
    }
}
