/*
 * Feeds a TouchService from a script of steps, each giving a frame number, a finger, an action and
 * a position, and checks when and in what order they arrive. A step is applied while the world
 * runs the frame it names; the first call of World::Frame is frame 1. Tests that listen for
 * presses subscribe before they start the script.
 */
#include "platform/input/ScriptedFingerSource.h"

#include <gtest/gtest.h>

#include <vector>

using namespace platform;
using Step = ScriptedFingerStep;

namespace {

class ScriptedFingerSourceTest : public ::testing::Test {
protected:
    void Start(std::vector<Step> script) {
        source = std::make_unique<ScriptedFingerSource>(world, touch, std::move(script));
    }

    World world;
    TouchService touch{world};
    // Declared last so that it is destroyed first, while the world and the service it was given
    // still exist.
    std::unique_ptr<ScriptedFingerSource> source;
};

}  // namespace

TEST_F(ScriptedFingerSourceTest, EachStepReachesTheTouchServiceOnItsFrame) {
    std::vector<std::pair<int, int64_t>> downs;
    rx::Subscription listening =
        touch.AddFingerDownListener([&](const Finger& f) { downs.emplace_back(f.index, world.Time().frameCount); });
    Start({{2, 0, Step::Action::Down, 100, 200}, {3, 0, Step::Action::Move, 130, 190}, {4, 0, Step::Action::Up, 0, 0}});

    world.Frame(0.1f);
    EXPECT_TRUE(touch.Fingers().empty());
    world.Frame(0.1f);
    ASSERT_EQ(touch.Fingers().size(), 1u);
    EXPECT_EQ(touch.Fingers()[0].screenPosition, (Vec2{100, 200}));
    EXPECT_EQ(downs, (std::vector<std::pair<int, int64_t>>{{0, 2}}));
    world.Frame(0.1f);
    // The move in frame 3 goes from (100, 200) to (130, 190), so the delta is (30, -10).
    EXPECT_EQ(touch.GetScreenDelta(), (Vec2{30, -10}));
    world.Frame(0.1f);
    EXPECT_TRUE(touch.Fingers().empty());
    EXPECT_TRUE(source->Finished());
    // A plain Subscription is ended by hand here, and the listener count shows that it is gone.
    listening.Dispose();
    EXPECT_EQ(touch.FingerDownListenerCount(), 0u);
}

TEST_F(ScriptedFingerSourceTest, StepsOfOneFrameKeepTheirOrderAndUnsortedScriptsAreSortedByFrame) {
    std::vector<int> downs;
    rx::ScopedSubscription listening = touch.AddFingerDownListener([&](const Finger& f) { downs.push_back(f.index); });
    Start({{2, 5, Step::Action::Down, 1, 1}, {1, 3, Step::Action::Down, 1, 1}, {1, 1, Step::Action::Down, 1, 1}});

    world.Frame(0.1f);
    // Both steps belong to frame 1 and keep their script order, 3 before 1, so sorting by frame
    // must be stable and must not look at the finger index.
    EXPECT_EQ(downs, (std::vector<int>{3, 1}));
    world.Frame(0.1f);
    EXPECT_EQ(downs, (std::vector<int>{3, 1, 5}));
}

TEST_F(ScriptedFingerSourceTest, StepsOfFramesAlreadyPastAreAppliedAtOnce) {
    world.RunFrames(5, 0.1f);
    // Five frames have run, so the step for frame 2 is late and comes in frame 6, while the one
    // for frame 7 still waits.
    Start({{2, 0, Step::Action::Down, 10, 10}, {7, 1, Step::Action::Down, 20, 20}});

    world.Frame(0.1f);  // frame 6
    EXPECT_EQ(touch.Fingers().size(), 1u);
    EXPECT_FALSE(source->Finished());
    world.Frame(0.1f);
    EXPECT_EQ(touch.Fingers().size(), 2u);
    EXPECT_TRUE(source->Finished());
}

TEST_F(ScriptedFingerSourceTest, AnEmptyScriptIsFinishedAndTouchesNothing) {
    Start({});
    // True before any frame has run, since no step is left to wait for.
    EXPECT_TRUE(source->Finished());
    world.RunFrames(3, 0.1f);
    EXPECT_TRUE(touch.Fingers().empty());
}
