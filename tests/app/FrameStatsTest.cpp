#include "app/FrameStats.h"

#include <gtest/gtest.h>

#include <sstream>

TEST(FrameStatsTest, LeavesTheFirstFrameOutAndPrintsMeanP95AndDrawCalls) {
    // The first frame (shader compiles) is slow and must not count; then 20 frames of 10 ms and one of 30 ms.
    std::vector<app::FrameRecord> frames{{500.0, 1.0, 1.0, 99}};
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
    app::PrintStats({}, "r", out);
    app::PrintStats({{1.0, 0.5, 0.2, 3}}, "r", out);
    EXPECT_EQ(out.str(), "");
}
