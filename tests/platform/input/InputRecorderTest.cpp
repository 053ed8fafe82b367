/*
 * Plays one made-up window session through a TouchService while a recorder listens, then checks
 * the log and its replay. Each session frame gives its finger calls to the service first and then
 * runs World::Frame, during which the probe writes down what it sees. The log is turned into text
 * and parsed again before a player feeds it to a second world, so a loss in the text form also
 * shows as a difference between the two probes.
 */
#include "platform/input/InputRecorder.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/World.h"
#include "platform/input/InputLogPlayer.h"

using namespace platform;

namespace {

// Writes down every finger a component sees in each Update, with all that filters and drags read.
class FingerProbe : public Component {
public:
    std::vector<std::string> frames;
    void Update() override {
        auto* touch = GetWorld().Service<TouchService>();
        std::ostringstream line;
        // Nine significant digits tell any two floats apart, so equal text means equal values; the
        // default of six would hide small differences.
        line.precision(9);
        for (const Finger& f : touch->Fingers())
            line << f.index << '@' << f.screenPosition.x << ',' << f.screenPosition.y << " from "
                 << f.lastScreenPosition.x << ',' << f.lastScreenPosition.y << " age " << f.age << " gui "
                 << f.startedOverGui << " buttons " << f.mouseButtons << "; ";
        line << "dt " << GetWorld().Time().deltaTime;
        // One entry per Update, so comparing two probes also compares how many frames they saw.
        frames.push_back(line.str());
    }
};

// One frame of a window: what its callbacks reported, then the frame with its own length.
struct WindowFrame {
    float dt;
    std::function<void(TouchService&)> input;
};

std::vector<WindowFrame> AWindowSession() {
    return {
        {0.016f,
         [](TouchService& t) {
             t.PressFinger(0, {100.5f, 200.25f}, false, 1);
         }},
        {0.021f,
         [](TouchService& t) {
             // A third has no exact decimal form, so this position survives the text log only if
             // enough digits are written.
             t.MoveFinger(0, {1.0f / 3.0f + 120, 201});
         }},
        {0.021f,
         [](TouchService& t) {
             t.MoveFinger(0, {140, 202});
             t.MoveFinger(5, {9, 9});             // not down: the service ignores it
             t.PressFinger(0, {1, 1});            // already down: ignored too
             t.PressFinger(2, {600, 100}, true);  // a touch over the interface
         }},
        {0.1f, [](TouchService&) {}},
        {0.0333f,
         [](TouchService& t) {
             t.ReleaseFinger(0);
             t.PressFinger(0, {50, 60}, false, 1);  // lifted and pressed again in one frame
             t.ReleaseFinger(7);                    // never down: ignored
         }},
        {0.0333f,
         [](TouchService& t) {
             t.MoveFinger(2, {610, 90});
             t.ReleaseFinger(2);
         }},
        {0.016f, [](TouchService&) {}},
    };
}

}  // namespace

TEST(InputRecorderTest, APlayedBackRecordingGivesEveryFrameTheSameFingersAndTime) {
    World live;
    TouchService liveTouch{live};
    auto& seen = live.CreateObject("probe").AddComponent<FingerProbe>();
    InputRecorder recorder(liveTouch);
    for (const WindowFrame& f : AWindowSession()) {
        f.input(liveTouch);
        live.Frame(f.dt);
    }
    ASSERT_EQ(recorder.Frames(), 7);
    auto parsed = ParseInputLog(FormatInputLog(recorder.Log()), "recorded");
    ASSERT_TRUE(parsed.Ok()) << FormatDiagnostics(parsed.Errors());
    // Log frames count from 0, so seven frames end at 6. That last frame has no finger events, yet
    // it has to be replayed too.
    EXPECT_EQ(parsed->endFrame, 6);

    World replay;
    TouchService replayTouch{replay};
    auto& replayed = replay.CreateObject("probe").AddComponent<FingerProbe>();
    {
        InputLogPlayer player(replayTouch, *parsed);
        // The end frame is included, and each frame takes its length from the log because the
        // probe also writes deltaTime.
        for (int64_t frame = 0; frame <= *parsed->endFrame; ++frame) replay.Frame(parsed->FrameTimeAt(frame, 1.0f));
    }
    EXPECT_EQ(replayed.frames, seen.frames);
}

TEST(InputRecorderTest, KeepsOnlyWhatTheServiceAppliedAndATimeLineOnlyWhenTheTimeChanges) {
    World world;
    TouchService touch{world};
    world.Frame(0.5f);  // before the recorder: not part of the log
    InputRecorder recorder(touch);
    for (const WindowFrame& f : AWindowSession()) {
        f.input(touch);
        world.Frame(f.dt);
    }
    const InputLog& log = recorder.Log();
    std::vector<std::pair<int64_t, float>> times;
    for (const auto& t : log.frameTimes) times.emplace_back(t.frame, t.seconds);
    // Frame 0 is the first one after the recorder was made. Frames 2 and 5 last as long as the
    // ones before them (0.021 and 0.0333), so they add no entry.
    EXPECT_EQ(times,
              (std::vector<std::pair<int64_t, float>>{{0, 0.016f}, {1, 0.021f}, {3, 0.1f}, {4, 0.0333f}, {6, 0.016f}}));
    std::vector<std::string> events;
    for (const auto& e : log.events)
        events.push_back(std::to_string(e.frame) +
                         (e.type == InputEvent::Type::Down   ? " down "
                          : e.type == InputEvent::Type::Move ? " move "
                                                             : " up ") +
                         std::to_string(e.finger) + (e.overGui ? " gui" : "") +
                         (e.mouseButtons ? " mouse " + std::to_string(e.mouseButtons) : ""));
    // The move of finger 5, the second press of finger 0 and the release of finger 7 leave no
    // entry. In frame 4 the release must stay ahead of the new press, or a replay would ignore
    // that press as already down.
    EXPECT_EQ(events, (std::vector<std::string>{"0 down 0 mouse 1", "1 move 0", "2 move 0", "2 down 2 gui", "4 up 0",
                                                "4 down 0 mouse 1", "5 move 2", "5 up 2"}));
}

TEST(InputRecorderTest, StopsRecordingWhenTheServiceGoesFirst) {
    auto world = std::make_unique<World>();
    auto touch = std::make_unique<TouchService>(*world);
    InputRecorder recorder(*touch);
    touch->PressFinger(0, {1, 1});
    world->Frame(0.02f);
    // From here the recorder outlives its service, and its destructor runs after the world is gone
    // too.
    touch.reset();
    world.reset();
    EXPECT_EQ(recorder.Frames(), 1);
    EXPECT_EQ(recorder.Log().events.size(), 1u);
}
