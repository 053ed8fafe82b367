/*
 * Checks that the start screen begins the race on a finger down and listens only while it is
 * enabled on an active object. A scripted source feeds the touch service as frames run, the
 * service calls its listeners, the component starts the race through the manager, and the start
 * event's listener counts it in starts. A test creates the input, sets a script and then runs
 * frames, since a script does nothing until the world advances.
 */
#include "race/MainMenuInput.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/input/ScriptedFingerSource.h"
#include "platform/reflect/FieldAccess.h"

using platform::ScriptedFingerStep;
using Step = platform::ScriptedFingerStep;
using ZentroFramework::Events::GameEvent;
using ZentroGame::GameManager;

namespace {

// The start screen on a live scene, fed by a touch script.
class MainMenuInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(platform::FieldAccess(manager).Set("onGameStarted", &started).Ok());
        started.AddListener(GameEvent::Action([this] { ++starts; }));
    }
    // The first number of a step is the frame on which it happens, counted from 1. The source is
    // held by the fixture so that it lives while the frames run.
    void Play(std::vector<Step> script) {
        source = std::make_unique<platform::ScriptedFingerSource>(world, touch, std::move(script));
    }
    MainMenuInput& MakeInput() {
        platform::SceneObject& screen = world.CreateObject("StartScreen");
        // The object sleeps while gameManager is wired, so the component first becomes active with
        // its manager already set.
        screen.SetActive(false);
        auto& input = screen.AddComponent<MainMenuInput>();
        EXPECT_TRUE(platform::FieldAccess(input).Set("gameManager", &manager).Ok());
        screen.SetActive(true);
        return input;
    }

    // Destruction runs in reverse order, so the source goes before the touch service and the world
    // it was built on.
    platform::World world;
    platform::TouchService touch{world};
    std::unique_ptr<platform::ScriptedFingerSource> source;
    GameManager& manager = world.Assets().Create<GameManager>("GameManager");
    GameEvent& started = world.Assets().Create<GameEvent>("onGameStarted");
    int starts = 0;
};

}  // namespace

TEST_F(MainMenuInputTest, AFingerDownStartsTheRace) {
    MakeInput();
    Play({{2, 0, Step::Action::Down, 360, 640}});
    world.Frame(0.1f);
    // The step is set for frame 2, so the first frame must start nothing.
    EXPECT_EQ(starts, 0);
    world.Frame(0.1f);
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(manager.IsGameStarted());
}

TEST_F(MainMenuInputTest, TwoFingerDownsWhileEnabledStartTheRaceTwice) {
    MakeInput();
    // The component keeps listening after the first start, so the second finger's down on frame 3
    // starts the race again.
    Play({{1, 0, Step::Action::Down, 10, 10}, {2, 0, Step::Action::Up, 0, 0}, {3, 1, Step::Action::Down, 20, 20}});
    world.RunFrames(3, 0.1f);
    EXPECT_EQ(starts, 2);
}

TEST_F(MainMenuInputTest, ItIsSubscribedToFingerDownsExactlyWhileEnabled) {
    MainMenuInput& input = MakeInput();
    EXPECT_EQ(touch.FingerDownListenerCount(), 1u);

    input.SetEnabled(false);
    EXPECT_EQ(touch.FingerDownListenerCount(), 0u);
    // The down on frame 1 arrives while the component is disabled and must be lost, not saved for
    // later. The lift on frame 2 makes the down on frame 3 a new touch.
    Play({{1, 0, Step::Action::Down, 10, 10}, {2, 0, Step::Action::Up, 0, 0}, {3, 0, Step::Action::Down, 10, 10}});
    world.Frame(0.1f);
    EXPECT_EQ(starts, 0);

    input.SetEnabled(true);
    EXPECT_EQ(touch.FingerDownListenerCount(), 1u);
    input.Owner().SetActive(false);
    EXPECT_EQ(touch.FingerDownListenerCount(), 0u);
    input.Owner().SetActive(true);
    EXPECT_EQ(touch.FingerDownListenerCount(), 1u);
    // These are frames 2 and 3 of the script, so just the second down is counted.
    world.RunFrames(2, 0.1f);
    EXPECT_EQ(starts, 1);

    // The listener count is read after one more frame, which gives the destruction time to take
    // effect.
    world.Destroy(&input.Owner());
    world.Frame(0.1f);
    EXPECT_EQ(touch.FingerDownListenerCount(), 0u);
}

TEST_F(MainMenuInputTest, WithoutATouchServiceOrARaceStateNothingHappens) {
    platform::World bare;
    // This world has no touch service, so enabling and disabling must both cope with its absence.
    auto& input = bare.CreateObject("StartScreen").AddComponent<MainMenuInput>();
    input.SetEnabled(false);
    input.SetEnabled(true);

    MainMenuInput& unwired = MakeInput();
    ASSERT_TRUE(platform::FieldAccess(unwired).Set("gameManager", static_cast<GameManager*>(nullptr)).Ok());
    // Called directly, so the missing manager is all that stands between the touch and a start.
    unwired.OnFingerDown(platform::Finger{});
    EXPECT_EQ(starts, 0);
}
