// A race played in a windowed host, recorded, and replayed by `racer sim --input`: same trace, same result line.
#include "host/RaceTracker.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/SimCommand.h"
#include "host/GameHost.h"
#include "host/TraceWriter.h"
#include "platform/input/InputRecorder.h"

namespace {

// Binary mode keeps the bytes as they are, so two traces can be compared exactly. A file that
// cannot be opened gives an empty string.
std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

/// A person at a window whose frame rate wanders: a tap on the start screen, then long sideways swipes.
void Fingers(platform::TouchService& touch, int64_t frame) {
    if (frame == 4) touch.PressFinger(0, {360, 640}, false, 1);
    if (frame == 7) touch.ReleaseFinger(0);
    const int64_t swipe = frame - 40;
    if (swipe < 0) return;
    // Each swipe cycle lasts 150 frames: press at phase 0, move through phases 1 to 119, release
    // at 120, then no finger for 29 frames. The cycle number shifts the sine, so successive swipes
    // differ. At frame 200, swipe is 160, phase is 10 and the cycle is 1, which gives x = 360 +
    // 180 * sin(1.5), about 539.5.
    const int64_t phase = swipe % 150;
    if (phase == 0) touch.PressFinger(0, {360, 400}, false, 1);
    else if (phase < 120)
        touch.MoveFinger(
            0, {360 + 180 * std::sin(static_cast<float>(phase) * 0.05f + static_cast<float>(swipe / 150)), 400.5f});
    else if (phase == 120) touch.ReleaseFinger(0);
}

// The time depends on the frame number alone, so the wandering is the same on every run. Frames
// 50, 147, 244 and so on are long hitches of 0.1 s; the others take one of seven times in turn.
float WanderingFrameTime(int64_t frame) {
    const float times[] = {1.0f / 60, 1.0f / 50, 1.0f / 45, 0.031f, 1.0f / 144, 1.0f / 60, 0.0173f};
    return frame % 97 == 50 ? 0.1f : times[frame % 7];
}

struct WindowRun {
    std::string trace;
    std::string raceLine;
    RaceResult result;
};

/// Drives a windowed host as the window does, without one: input reaches the touch service before each frame.
WindowRun PlayInAWindow(int64_t maxFrames, const std::string& logPath) {
    GameHost::Options o;
    o.mode = GameHost::Mode::Windowed;
    o.contentDir = RACER_CONTENT_DIR;
    o.settingsInMemory = true;
    o.seed = 3;
    GameHost host(o);
    EXPECT_TRUE(host.LoadLevel(1).Ok());
    std::ostringstream trace;
    TraceWriter writer(trace);
    RaceTracker::Settings settings;
    settings.trace = &writer;
    std::string error;
    auto tracker = RaceTracker::Start(host, settings, error);
    EXPECT_TRUE(tracker) << error;
    // A failed expectation does not leave the function, so this return does. The caller then stops
    // on the empty trace.
    if (!tracker) return {};
    platform::InputRecorder recorder(host.Touch());
    for (int64_t frame = 0; frame < maxFrames; ++frame) {
        // The order within a frame is fixed: touches first, so the frame sees them, then the
        // world, then the tracker, which reads the finished frame.
        Fingers(host.Touch(), frame);
        host.GetWorld().Frame(WanderingFrameTime(frame));
        tracker->AfterFrame();
    }
    platform::InputLog log = recorder.Log();
    // The replay is given only the log and a trace path, so the seed and level must travel in the
    // log and match what this host was set up with.
    log.seed = 3;
    log.level = 1;
    EXPECT_TRUE(platform::SaveInputLog(logPath, log).Ok());
    return {trace.str(), FormatRaceLine(tracker->Result()), tracker->Result()};
}

}  // namespace

TEST(RaceTrackerTest, SimReplaysARecordedWindowRaceFrameForFrame) {
    struct Case {
        const char* name;
        int64_t windowFrames;
        bool raceEnds;  ///< else the window closed mid-race
    };
    const Case cases[] = {{"closed-mid-race", 400, false}, {"whole-race", 6000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The process id and the case name keep the files of parallel runs and of the two cases
        // apart.
        const auto base =
            std::filesystem::temp_directory_path() / ("racer-replay-" + std::to_string(::getpid()) + "-" + c.name);
        const std::string logPath = base.string() + ".input", tracePath = base.string() + ".trace";
        const WindowRun window = PlayInAWindow(c.windowFrames, logPath);
        ASSERT_FALSE(window.trace.empty());
        EXPECT_GT(window.result.raceSeconds, 0) << "the tap started the race";
        // A race cut off by the closing window is reported as a timeout, so any other outcome
        // means that it was played to its end.
        EXPECT_EQ(window.result.outcome != RaceOutcome::Timeout, c.raceEnds) << window.raceLine;

        std::ostringstream out, err;
        const int code = app::RunSimCommand({"--input", logPath, "--trace", tracePath}, RACER_CONTENT_DIR, out, err);
        ASSERT_EQ(code, 0) << err.str();
        EXPECT_EQ(out.str(), window.raceLine + "\n");
        const std::string replayed = Slurp(tracePath);
        // Comparing inside a boolean check keeps a failure from printing two whole traces.
        EXPECT_TRUE(replayed == window.trace) << "the replay's trace differs from the window's";
        // The same log at the simulator's own fixed frame time is another race: the frame times matter.
        std::ostringstream fixedOut, fixedErr;
        std::string text = Slurp(logPath), withoutTimes;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);)
            if (line.find(" time ") == std::string::npos) withoutTimes += line + "\n";
        // The temporary stream closes at the end of this statement, so the shortened log is on
        // disk before the next run reads it.
        std::ofstream(logPath, std::ios::binary | std::ios::trunc) << withoutTimes;
        ASSERT_EQ(app::RunSimCommand({"--input", logPath, "--trace", tracePath}, RACER_CONTENT_DIR, fixedOut, fixedErr),
                  0);
        EXPECT_NE(Slurp(tracePath), window.trace);
        std::filesystem::remove(logPath);
        std::filesystem::remove(tracePath);
    }
}
