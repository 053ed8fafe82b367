/*
 * Builds whole game hosts, headless and windowed, and checks which services each one puts into its
 * world, how levels and single scenes load or fail, and in what order things go down. Most tests
 * run on the shipped content, so they also depend on what Level1 and FreeRoam contain. Two option
 * builders at file scope give the two kinds of host, and a test changes single options on top of
 * them. A host is driven by loading first and then running frames at 60 per second, because
 * components do their work inside frames.
 */
#include "host/GameHost.h"

#include <gtest/gtest.h>

#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Animator.h"
#include "platform/animation/IdleMotion.h"
#include "platform/audio/AudioRecorder.h"
#include "platform/content/ContentLoader.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Component.h"
#include "platform/core/FindComponents.h"
#include "platform/input/Joystick.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/VirtualCameraBrain.h"
#include "platform/settings/SettingsStore.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/JoystickView.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiEventSystem.h"
#include "tests/support/TempContent.h"
#include "vehicle/CharacterInputHandler.h"

namespace {

// The mode is left at its default, which the headless tests below rely on; Windowed() builds on
// these options and changes the mode.
GameHost::Options Shipped(bool timed = false) {
    GameHost::Options o;
    o.contentDir = RACER_CONTENT_DIR;
    o.timePhysics = timed;
    return o;
}

}  // namespace

TEST(GameHostTest, LoadsTheMainSceneAndTheLevelAtTheirBuildIndices) {
    GameHost game(Shipped());
    const platform::Status load = game.LoadLevel(1);
    ASSERT_TRUE(load.Ok()) << platform::FormatDiagnostics(load.Errors());
    ASSERT_NE(game.GetWorld().FindScene("Game"), nullptr);
    ASSERT_NE(game.GetWorld().FindScene("Level1"), nullptr);
    EXPECT_EQ(game.GetWorld().FindScene("Game")->BuildIndex(), 0);
    EXPECT_EQ(game.GetWorld().FindScene("Level1")->BuildIndex(), 1);
    // The world must hand out the host's own touch service, since the tests press fingers on
    // game.Touch() and expect components to notice.
    EXPECT_EQ(game.GetWorld().Service<platform::TouchService>(), &game.Touch());
    EXPECT_NE(platform::PhysicsWorld::Of(game.GetWorld()), nullptr);
    EXPECT_FLOAT_EQ(game.GetWorld().Time().fixedDeltaTime, GameHost::kFixedDeltaTime);
}

TEST(GameHostTest, ALevelTheBuildDoesNotListIsReportedAsUnknown) {
    GameHost game(Shipped());
    const platform::Status load = game.LoadLevel(42);
    ASSERT_FALSE(load.Ok());
    EXPECT_EQ(load.Code(), platform::ErrorCode::NotFound);
    ASSERT_EQ(load.Errors().size(), 1u);
    // The level number is turned into a scene name, 42 into "Level42", and the message quotes that
    // name.
    EXPECT_NE(load.Errors()[0].message.find("\"Level42\""), std::string::npos);
    // The main scene must be absent too: an unknown level is refused without leaving half of the
    // game loaded.
    EXPECT_EQ(game.GetWorld().FindScene("Game"), nullptr);
}

TEST(GameHostTest, ALevelWithContentErrorsAddsNothingOfItself) {
    // Temporary content replaces the shipped one here, so that Level1 can name a component type
    // that does not exist.
    sim_test::TempContent content("broken");
    content.Write("scenes/Level1.scene.json",
                  R"({"format": 1, "name": "Level1", "objects": [{"components": [{"type": "NoSuchComponent"}]}]})");
    GameHost::Options o;
    o.contentDir = content.Path();
    GameHost game(o);
    const platform::Status load = game.LoadLevel(1);
    ASSERT_FALSE(load.Ok());
    EXPECT_EQ(load.Code(), platform::ErrorCode::ContentInvalid);
    // The first error must lead to the file at fault, so its text is searched for the file name.
    EXPECT_NE(load.Errors()[0].ToString().find("Level1.scene.json"), std::string::npos) << load.Errors()[0].ToString();
    EXPECT_EQ(game.GetWorld().FindScene("Level1"), nullptr);
}

TEST(GameHostTest, MeasuresThePhysicsStepOnlyWhenAsked) {
    GameHost timed(Shipped(true));
    ASSERT_TRUE(timed.LoadLevel(1).Ok());
    timed.GetWorld().RunFrames(30, 1.0f / 60.0f);
    EXPECT_GT(timed.PhysicsSeconds(), 0);
    GameHost untimed(Shipped(false));
    ASSERT_TRUE(untimed.LoadLevel(1).Ok());
    untimed.GetWorld().RunFrames(30, 1.0f / 60.0f);
    // An exact zero is right here: without timing nothing is ever added up, so no rounding is
    // involved.
    EXPECT_EQ(untimed.PhysicsSeconds(), 0);
}

namespace {

/// Which of the host's services a component still reaches while its scene goes down.
struct ServicesSeen {
    bool physics = false;
    bool touch = false;
    bool loader = false;
    bool screen = false;
    bool settings = false;
    bool scenes = false;
    bool audio = false;
};

// Records the services from OnDestroy, the last moment a component can ask for them. The result
// goes through a pointer because the probe dies with its host. `seen` must be set before the
// teardown and must outlive the host, as OnDestroy writes through it without a null check.
class TeardownProbe : public platform::Component {
public:
    ServicesSeen* seen = nullptr;
    void OnDestroy() override {
        const platform::World& world = GetWorld();
        seen->physics = platform::PhysicsWorld::Of(world) != nullptr;
        seen->touch = world.Service<platform::TouchService>() != nullptr;
        seen->loader = world.Service<platform::content::ContentLoader>() != nullptr;
        seen->screen = world.Service<platform::Screen>() != nullptr;
        seen->settings = world.Service<platform::SettingsStore>() != nullptr;
        seen->scenes = world.Service<platform::content::SceneManager>() != nullptr;
        seen->audio = world.Service<platform::AudioOutput>() != nullptr;
    }
};

// Settings stay in memory and sound goes to a recorder, so a windowed host can be built in a test.
// The recorder needs the world, hence a factory that takes the world in place of a ready object.
GameHost::Options Windowed() {
    GameHost::Options o = Shipped();
    o.mode = GameHost::Mode::Windowed;
    o.settingsInMemory = true;
    o.audioOutput = [](platform::World& world) { return std::make_unique<platform::AudioRecorder>(world); };
    return o;
}

}  // namespace

TEST(GameHostTest, AHeadlessHostServesTheRaceAndNothingThatPresentsIt) {
    GameHost host(Shipped());
    const platform::World& world = host.GetWorld();
    // Comparing addresses proves that the world serves the host's own instance and not a second
    // one.
    EXPECT_EQ(platform::PhysicsWorld::Of(world), &host.Physics());
    EXPECT_EQ(world.Service<platform::TweenSystem>(), &host.Tweens());
    EXPECT_EQ(world.Service<platform::AnimationSystem>(), &host.Animation());
    EXPECT_EQ(world.Service<platform::content::ContentLoader>(), &host.Loader());
    EXPECT_EQ(world.Service<platform::Screen>(), nullptr);
    EXPECT_EQ(world.Service<platform::SettingsStore>(), nullptr);
    EXPECT_EQ(world.Service<platform::content::SceneManager>(), nullptr);
    EXPECT_EQ(world.Service<platform::UiEventSystem>(), nullptr);
    EXPECT_EQ(world.Service<platform::AudioOutput>(), nullptr);
    EXPECT_EQ(world.Service<platform::VirtualCameraBrain>(), nullptr);
}

TEST(GameHostTest, AWindowedHostAddsTheScreenSettingsScenesUiSoundAndCameraBrain) {
    GameHost host(Windowed());
    const platform::World& world = host.GetWorld();
    // The null check has to come before the comparison: if the host had no screen and the world
    // served none, both sides would be null and the comparison would pass. The same holds for each
    // pair below.
    ASSERT_NE(host.GetScreen(), nullptr);
    EXPECT_EQ(world.Service<platform::Screen>(), host.GetScreen());
    ASSERT_NE(host.Settings(), nullptr);
    EXPECT_EQ(world.Service<platform::SettingsStore>(), host.Settings());
    ASSERT_NE(host.Scenes(), nullptr);
    EXPECT_EQ(world.Service<platform::content::SceneManager>(), host.Scenes());
    ASSERT_NE(host.Ui(), nullptr);
    EXPECT_EQ(world.Service<platform::UiEventSystem>(), host.Ui());
    ASSERT_NE(host.Audio(), nullptr);
    EXPECT_EQ(world.Service<platform::AudioOutput>(), host.Audio());
    ASSERT_NE(host.CameraBrain(), nullptr);
    EXPECT_EQ(world.Service<platform::VirtualCameraBrain>(), host.CameraBrain());
}

TEST(GameHostTest, TheScenesGoDownWhileEveryServiceIsStillServed) {
    for (const bool windowed : {false, true}) {
        // Declared outside the inner block so that it is still there to read once the host has
        // been destroyed at the block's end.
        ServicesSeen seen;
        {
            GameHost host(windowed ? Windowed() : Shipped());
            ASSERT_TRUE(host.LoadLevel(1).Ok());
            host.GetWorld().RunFrames(2, 1.0f / 60.0f);
            // The probe is created directly in the world, after the level is loaded, and gets its
            // target before the block ends and the teardown calls OnDestroy.
            auto& probe = host.GetWorld().CreateObject("probe").AddComponent<TeardownProbe>();
            probe.seen = &seen;
        }
        EXPECT_TRUE(seen.physics) << windowed;
        EXPECT_TRUE(seen.touch) << windowed;
        EXPECT_TRUE(seen.loader) << windowed;
        // The last four services exist in a windowed host alone, so the expected value is the mode
        // itself. A headless run must not see them even during teardown.
        EXPECT_EQ(seen.screen, windowed);
        EXPECT_EQ(seen.settings, windowed);
        EXPECT_EQ(seen.scenes, windowed);
        EXPECT_EQ(seen.audio, windowed);
    }
}

TEST(GameHostTest, HeadlessRunsCanAskForTheSceneManagerAndSettings) {
    // Scene manager and settings can be switched on one by one without the windowed mode. The
    // interface stays absent, which shows that they do not bring the rest along.
    GameHost::Options o = Shipped();
    o.sceneManager = true;
    o.settings = true;
    o.settingsInMemory = true;
    GameHost host(o);
    EXPECT_NE(host.Scenes(), nullptr);
    EXPECT_NE(host.Settings(), nullptr);
    EXPECT_EQ(host.Ui(), nullptr);
}

TEST(GameHostTest, ASceneLoadedAloneComesWithoutTheMainSceneOrALevelAndItsStickWalksTheCharacter) {
    GameHost game(Windowed());
    const platform::Status load = game.LoadSceneAlone("FreeRoam");
    ASSERT_TRUE(load.Ok()) << platform::FormatDiagnostics(load.Errors());
    platform::World& world = game.GetWorld();
    ASSERT_EQ(world.Scenes().size(), 1u);
    EXPECT_EQ(world.Scenes().front()->Name(), "FreeRoam");
    // -1 marks a scene that has no place in the build's list; the main scene has 0 and Level1 has
    // 1.
    EXPECT_EQ(world.Scenes().front()->BuildIndex(), -1) << "outside the build's scene list";
    world.RunFrames(2, 1.0f / 60.0f);
    EXPECT_EQ(world.FindScene("Game"), nullptr) << "no level flow starts";
    ASSERT_NE(platform::FindRenderingCamera(world), nullptr);
    const auto sticks = platform::FindComponents<platform::JoystickView>(world);
    const auto walkers = platform::FindComponents<CharacterInputHandler>(world);
    ASSERT_EQ(sticks.size(), 1u);
    ASSERT_EQ(walkers.size(), 1u);
    ASSERT_NE(sticks.front()->Stick(), nullptr);

    game.Touch().PressFinger(0, {360, 900});  // the start tap, away from the stick
    // One frame passes between press and release so that the game gets to see the finger down. If
    // both came between the same two frames, the tap could go unnoticed.
    world.RunFrames(1, 1.0f / 60.0f);
    game.Touch().ReleaseFinger(0);
    world.RunFrames(60, 1.0f / 60.0f);
    // The start position is read after 60 frames, one second, so that the walk is measured from
    // where the character has settled.
    const platform::Vec3 landed = walkers.front()->Owner().Position();
    const platform::Vec2 centre = sticks.front()->Stick()->Area().Center();
    // Finger 1 goes down on the middle of the stick and is dragged in a later frame, so the drag
    // has a starting point. Moving it 400 up in y must carry the character forward in z, by more
    // than 1 unit within 30 frames.
    game.Touch().PressFinger(1, centre);
    world.RunFrames(1, 1.0f / 60.0f);
    game.Touch().MoveFinger(1, {centre.x, centre.y + 400});
    world.RunFrames(30, 1.0f / 60.0f);
    EXPECT_GT(walkers.front()->Owner().Position().z - landed.z, 1.0f) << "the stick walks the character";
}

TEST(GameHostTest, ASceneLoadedAloneThatDoesNotExistIsAContentErrorNamingItsFile) {
    GameHost game(Shipped());
    const platform::Status load = game.LoadSceneAlone("Nowhere");
    ASSERT_FALSE(load.Ok());
    EXPECT_EQ(load.Code(), platform::ErrorCode::ContentInvalid);
    EXPECT_NE(load.Errors()[0].ToString().find("Nowhere.scene.json"), std::string::npos) << load.Errors()[0].ToString();
    // A failed load leaves no empty or partly filled scene behind.
    EXPECT_TRUE(game.GetWorld().Scenes().empty());
}

TEST(GameHostTest, AnUndrawnLevelHoldsItsPickupsStillButRunsTheCrewsStatesAndAWindowAlwaysDraws) {
    struct Case {
        GameHost::Mode mode;
        bool drawn;
        bool expectDrawn;
    };
    // A headless host follows the option in both directions, while a windowed one is drawn even
    // when the option says false. Host and world must agree in each case.
    for (const Case& c : {Case{GameHost::Mode::Headless, true, true}, Case{GameHost::Mode::Headless, false, false},
                          Case{GameHost::Mode::Windowed, false, true}}) {
        GameHost::Options o = c.mode == GameHost::Mode::Windowed ? Windowed() : Shipped();
        o.drawn = c.drawn;
        GameHost host(o);
        EXPECT_EQ(host.Drawn(), c.expectDrawn) << "drawn " << c.drawn;
        EXPECT_EQ(host.GetWorld().Drawn(), c.expectDrawn) << "drawn " << c.drawn;
    }
    GameHost::Options o = Shipped();
    o.drawn = false;
    GameHost host(o);
    ASSERT_TRUE(host.LoadLevel(1).Ok());
    platform::World& world = host.GetWorld();
    const std::vector<platform::IdleMotion*> bobbing = platform::FindComponents<platform::IdleMotion>(world);
    ASSERT_FALSE(bobbing.empty()) << "Level1 has pickups that bob";
    // Resting positions are kept in the order of `bobbing`, so index i means the same pickup in
    // both comparisons below.
    std::vector<platform::Vec3> rest;
    for (const platform::IdleMotion* m : bobbing) rest.push_back(m->Owner().LocalPosition());
    world.RunFrames(30, 1.0f / 60.0f);
    // Positions are compared exactly, since an undrawn pickup must not be moved at all, not even
    // by a tiny step.
    for (size_t i = 0; i < bobbing.size(); ++i) EXPECT_EQ(bobbing[i]->Owner().LocalPosition(), rest[i]) << i;
    EXPECT_GT(host.Animation().AnimatorCount(), 0u) << "the animators still advance their states";
    host.SetDrawn(true);  // a window attaches
    world.RunFrames(2, 1.0f / 60.0f);
    size_t moved = 0;
    // Each comparison adds 0 or 1. One moved pickup is enough, because a bobbing one may happen to
    // be at its resting height when it is read.
    for (size_t i = 0; i < bobbing.size(); ++i) moved += bobbing[i]->Owner().LocalPosition() != rest[i];
    EXPECT_GT(moved, 0u) << "drawn again, the pickups bob";
}
