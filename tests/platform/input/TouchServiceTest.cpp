/*
 * Checks the TouchService by calling BeginFrame directly, without running world frames. Presses,
 * moves and releases queue up between calls, and BeginFrame polls the input sources, applies what
 * is queued and reports new fingers to the listeners. The finger list and the deltas are therefore
 * read after it.
 */
#include "platform/input/TouchService.h"

#include <gtest/gtest.h>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

using namespace platform;

TEST(TouchServiceTest, InputSourcesArePolledBeforeRawInputIsApplied) {
    World world;
    TouchService touch{world};
    int polls = 0;
    rx::Subscription source = touch.AddInputSource([&] {
        ++polls;
        if (polls == 1) touch.PressFinger(0, {5, 5});
    });
    touch.BeginFrame(0.02f);
    EXPECT_EQ(touch.Fingers().size(), 1u);  // pressed by the source in the same frame
    source.Dispose();
    // With the source disposed this frame polls nothing, so the count stays at 1.
    touch.BeginFrame(0.02f);
    EXPECT_EQ(polls, 1);
}

TEST(TouchServiceTest, FiltersSelectFingersAndTheirDelta) {
    World world;
    TouchService touch{world};
    SceneObject selectable("selectable");
    touch.PressFinger(0, {0, 0});
    touch.PressFinger(1, {0, 0}, true);
    touch.PressFinger(2, {0, 0}, false, 1);
    touch.BeginFrame(0.02f);
    // A selection belongs to a finger that is down, so it is set after the frame that applied the
    // presses.
    touch.SetFingerSelection(2, &selectable);
    touch.MoveFinger(0, {10, 0});
    touch.MoveFinger(1, {50, 0});
    touch.MoveFinger(2, {30, 0});
    touch.BeginFrame(0.02f);
    // The delta is the mean over the chosen fingers: (10 + 50 + 30) / 3 = 30.
    EXPECT_EQ(touch.GetScreenDelta(), (Vec2{30, 0}));
    FingerFilter noGui;
    noGui.ignoreStartedOverGui = true;
    // Without finger 1, which started over the interface, the mean is (10 + 30) / 2 = 20.
    EXPECT_EQ(touch.GetScreenDelta(noGui), (Vec2{20, 0}));
    EXPECT_EQ(touch.GetFingers(noGui).size(), 2u);
    FingerFilter leftButton;
    leftButton.requiredMouseButtons = 1;
    EXPECT_EQ(touch.GetScreenDelta(leftButton), (Vec2{30, 0}));
    FingerFilter selected;
    selected.requiredSelectable = &selectable;
    EXPECT_EQ(touch.GetFingers(selected).size(), 1u);
    FingerFilter two;
    two.requiredFingerCount = 2;
    // The count has to match exactly; with another number of fingers the filter selects none and
    // the delta is zero.
    EXPECT_EQ(touch.GetScreenDelta(two), (Vec2{0, 0}));  // three fingers down
}

TEST(TouchServiceTest, ManyFingersInOneFrameKeepTheirOrderAndEachReportsOnce) {
    World world;
    TouchService touch{world};
    std::vector<int> reported;
    auto listening = touch.AddFingerDownListener([&reported](const Finger& f) { reported.push_back(f.index); });
    constexpr int kFingers = 100'000;
    // Indices run down from 100000 to 1, so list order differs from index order and a list sorted
    // by index would fail the checks below.
    for (int i = 0; i < kFingers; ++i) touch.PressFinger(kFingers - i, {static_cast<float>(i), 1});
    touch.PressFinger(5, {0, 0});  // already pressed in this frame: ignored
    touch.BeginFrame(1.0f / 60.0f);
    ASSERT_EQ(touch.Fingers().size(), static_cast<size_t>(kFingers));
    ASSERT_EQ(reported.size(), static_cast<size_t>(kFingers));
    EXPECT_EQ(touch.Fingers().front().index, kFingers);
    EXPECT_EQ(touch.Fingers().back().index, 1);
    // Every other finger lifts, one moves, one lifts and comes down again at once: it goes to the end.
    for (int i = 1; i <= kFingers; i += 2) touch.ReleaseFinger(i);
    touch.MoveFinger(2, {7, 7});
    touch.ReleaseFinger(4);
    touch.PressFinger(4, {9, 9});
    touch.BeginFrame(1.0f / 60.0f);
    // The 50000 odd fingers are gone. Finger 4 left and came back, so it does not change the
    // count.
    ASSERT_EQ(touch.Fingers().size(), static_cast<size_t>(kFingers / 2));
    EXPECT_EQ(touch.Fingers().front().index, kFingers);
    EXPECT_EQ(touch.Fingers().back().index, 4);
    EXPECT_EQ(touch.Fingers().back().screenPosition, (Vec2{9, 9}));
    // The list ended in 6, 4, 2 before; with 4 moved to the end, finger 2 is now next to last.
    EXPECT_EQ(touch.Fingers()[touch.Fingers().size() - 2].index, 2);
    EXPECT_EQ(touch.Fingers()[touch.Fingers().size() - 2].screenPosition, (Vec2{7, 7}));
}
