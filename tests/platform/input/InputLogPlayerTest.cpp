/*
 * Replays parsed input logs into a TouchService and checks what game code sees. The player
 * delivers a log frame's events in time for that frame's component updates, even when another
 * system was added before the service, and it releases fingers still down when it is destroyed.
 * Log frame 0 is the first frame these tests run.
 */
#include "platform/input/InputLogPlayer.h"

#include <gtest/gtest.h>

#include "platform/core/Component.h"
#include "platform/core/World.h"

using namespace platform;

namespace {

// Records the drag delta and finger count that a component sees in its Update.
class DragProbe : public Component {
public:
    std::vector<Vec2> deltas;
    std::vector<size_t> counts;
    void Update() override {
        auto* touch = GetWorld().Service<TouchService>();
        deltas.push_back(touch->GetScreenDelta());
        counts.push_back(touch->Fingers().size());
    }
};

class InputLogPlayerTest : public ::testing::Test {
protected:
    World world;
    // Built from `world`, so it must follow it: members are made in this order and destroyed in
    // reverse.
    TouchService touch{world};
};

}  // namespace

TEST_F(InputLogPlayerTest, EventsOfALogFrameReachThatFramesUpdate) {
    auto parsed = ParseInputLog("0 down 0 100 100\n1 move 0 110 100\n2 move 0 130 104\n4 up 0\n");
    ASSERT_TRUE(parsed.Ok());
    auto& probe = world.CreateObject("probe").AddComponent<DragProbe>();
    int downs = 0;
    rx::ScopedSubscription downListener = touch.AddFingerDownListener([&](const Finger& f) {
        ++downs;
        EXPECT_EQ(f.screenPosition, (Vec2{100, 100}));
    });
    InputLogPlayer player(touch, *parsed);
    world.RunFrames(6, 1.0f / 60.0f);
    ASSERT_EQ(probe.deltas.size(), 6u);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(probe.deltas[0], (Vec2{0, 0}));
    EXPECT_EQ(probe.deltas[1], (Vec2{10, 0}));
    EXPECT_EQ(probe.deltas[2], (Vec2{20, 4}));
    EXPECT_EQ(probe.deltas[3], (Vec2{0, 0}));
    // The finger goes down in frame 0 and up in frame 4. Frame 3 has no event, so the delta is
    // zero while the finger still counts.
    EXPECT_EQ(probe.counts, (std::vector<size_t>{1, 1, 1, 1, 0, 0}));
    EXPECT_TRUE(player.Finished());
}

TEST_F(InputLogPlayerTest, WorksWhateverTheOrderOfSystems) {
    World other;
    struct Early : System {
    } early;
    SystemRegistration earlySystem = other.AddSystem(early);
    TouchService lateTouch{other};
    auto parsed = ParseInputLog("2 down 3 5 5\n");
    InputLogPlayer player(lateTouch, *parsed);
    // Runs frames 0 and 1; the down event belongs to frame 2, the next one.
    other.RunFrames(2, 0.02f);
    EXPECT_TRUE(lateTouch.Fingers().empty());
    other.Frame(0.02f);
    ASSERT_EQ(lateTouch.Fingers().size(), 1u);
    EXPECT_EQ(lateTouch.Fingers()[0].index, 3);
}

TEST_F(InputLogPlayerTest, FingersStillDownAreReleasedWhenThePlayerGoes) {
    auto parsed = ParseInputLog("0 down 0 1 1\n0 down 1 2 2 gui\n");
    {
        InputLogPlayer player(touch, *parsed);
        world.Frame(0.02f);
        EXPECT_EQ(touch.Fingers().size(), 2u);
        EXPECT_TRUE(touch.Fingers()[1].startedOverGui);
    }
    world.Frame(0.02f);
    EXPECT_TRUE(touch.Fingers().empty());
}
