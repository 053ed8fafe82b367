/*
 * Checks the text PrintStats makes from per-frame records. The timing tests feed it a short list
 * whose averages can be worked out by hand. The allocation tests add four frames after the warm-up
 * and place single counts in them, to show which frames enter the mean, the maximum and the steady
 * figure. Counts that were not taken must leave their lines out of the report.
 */
#include "app/FrameStats.h"

#include <gtest/gtest.h>

#include <sstream>

TEST(FrameStatsTest, LeavesTheFirstFrameOutAndPrintsMeanP95AndDrawCalls) {
    // The first frame (shader compiles) is slow and must not count; then 20 frames of 10 ms and one of 30 ms.
    std::vector<app::FrameRecord> frames{{500.0, 1.0, 1.0, 99}};
    // With the slow first record left out, 19 frames of 10 ms and one of 30 ms remain: (190 + 30)
    // / 20 = 11.00 ms on average, and the 19th of the 20 sorted times gives a p95 of 10. Draw
    // calls average (190 + 12) / 20 = 10.1, and the rest is 11 - 4 - 2 = 5 ms.
    for (int i = 0; i < 19; ++i) frames.push_back({10.0, 4.0, 2.0, 10});
    frames.push_back({30.0, 4.0, 2.0, 12});
    std::ostringstream out;
    app::PrintStats(frames, "test GL", out);
    EXPECT_EQ(out.str(),
              "renderer: test GL\n"
              "frame time (frames 2..21): mean 11.00 ms, p95 10.00 ms, max 30.00 ms\n"
              "  of which: game update 4.00 ms, draw submission 2.00 ms, the rest (GPU, present) 5.00 ms\n"
              "draw calls per frame: mean 10.1, max 12\n");
}

TEST(FrameStatsTest, PrintsNothingForFewerThanTwoFrames) {
    std::ostringstream out;
    // Since the first frame is never counted, one record leaves as little to report as none.
    app::PrintStats({}, "r", out);
    app::PrintStats({{1.0, 0.5, 0.2, 3}}, "r", out);
    EXPECT_EQ(out.str(), "");
}

TEST(FrameStatsTest, CountedAllocationsArePrintedAfterTheWarmUpBySource) {
    std::vector<app::FrameRecord> frames;
    // Four frames follow the warm-up, printed as 121..124, so each mean below is a sum divided by
    // four.
    for (size_t i = 0; i < app::kAllocationWarmUpFrames + 4; ++i) {
        app::FrameRecord f{10.0, 4.0, 2.0, 12};
        f.objectsDrawn = 150;
        f.updateAllocations = i < app::kAllocationWarmUpFrames ? 1000 : 0;  // warm-up frames are left out
        f.drawAllocations = 0;
        f.driverAllocations = 0;
        frames.push_back(f);
    }
    // The 6 gives a mean of 6 / 4 = 1.50. Its frame is marked as a scene event on the next line,
    // so it counts for the mean and maximum but not as steady, which leaves three steady frames
    // with 0.
    frames[app::kAllocationWarmUpFrames + 1].updateAllocations = 6;
    frames[app::kAllocationWarmUpFrames + 1].sceneEvent = true;
    // 2 / 4 = 0.50, in a frame without an event, so the steady figure shows it too.
    frames[app::kAllocationWarmUpFrames + 2].drawAllocations = 2;
    // 40 / 4 = 10.00, also in a steady frame.
    frames[app::kAllocationWarmUpFrames + 3].driverAllocations = 40;
    std::ostringstream out;
    app::PrintStats(frames, "test GL", out);
    const std::string text = out.str();
    EXPECT_NE(text.find("objects drawn per frame: mean 150.0, max 150\n"), std::string::npos) << text;
    EXPECT_NE(text.find("heap allocations per frame, frames 121..124 (3 steady: no scene change, no contact began or "
                        "ended):\n"
                        "  game update, operator new in the world frame and race tracker: mean 1.50, max 6; 0 in the "
                        "steady frames\n"
                        "  drawing, operator new in collecting, batching, submitting: mean 0.50, max 2; 2 in the "
                        "steady frames\n"
                        "  GL driver, operator new inside GL calls: mean 10.00, max 40; 40 in the steady frames\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("physics library"), std::string::npos) << "not counted in these frames: " << text;
}

TEST(FrameStatsTest, PhysicsLibraryAllocationsArePrintedApartWhenCounted) {
    std::vector<app::FrameRecord> frames;
    for (size_t i = 0; i < app::kAllocationWarmUpFrames + 4; ++i) {
        app::FrameRecord f{10.0, 4.0, 2.0, 12};
        // Setting a count to 0 says it was measured and nothing was allocated; a field left alone
        // says it was not measured and prints no line.
        f.updateAllocations = 0;
        f.drawAllocations = 0;
        f.physicsAllocations = i == app::kAllocationWarmUpFrames + 2 ? 8 : 0;
        frames.push_back(f);
    }
    // This frame has a scene event, so its 4 enters the mean, (8 + 4) / 4 = 3.00, but the steady
    // figure stays at the 8 of the frame before.
    frames[app::kAllocationWarmUpFrames + 3].physicsAllocations = 4;
    frames[app::kAllocationWarmUpFrames + 3].sceneEvent = true;
    std::ostringstream out;
    app::PrintStats(frames, "test GL", out);
    const std::string text = out.str();
    EXPECT_NE(text.find("  game update, operator new in the world frame and race tracker: mean 0.00, max 0; 0 in the "
                        "steady frames\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("  physics library, its own allocator (apart from the above): mean 3.00, max 8; 8 in the "
                        "steady frames\n"),
              std::string::npos)
        << text;
}

TEST(FrameStatsTest, UncountedAllocationsPrintNoAllocationLine) {
    // Ten frames lie beyond the warm-up, so the missing lines can only come from the counts never
    // being set.
    std::vector<app::FrameRecord> frames(app::kAllocationWarmUpFrames + 10, app::FrameRecord{10.0, 4.0, 2.0, 12});
    std::ostringstream out;
    app::PrintStats(frames, "test GL", out);
    EXPECT_EQ(out.str().find("heap allocations"), std::string::npos) << out.str();
}
