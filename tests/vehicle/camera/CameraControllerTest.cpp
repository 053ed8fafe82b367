/*
 * Checks how the race camera answers the hit and win channels, using the shipped camera template
 * in a headless world. A CameraScene writes the shake tuning, spawns the camera and steps one
 * frame; a test then raises an event, runs 1/60 s frames and reads the noise gain or the animator
 * state. Delays are pinned by a check shortly before and one shortly after the due time, so these
 * tests tolerate a few frames of drift.
 */
#include "vehicle/camera/CameraController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/reflect/FieldAccess.h"
#include "platform/render/CameraNoise.h"
#include "platform/render/VirtualCamera.h"
#include "tests/vehicle/VehicleTestWorld.h"

using GameAssets::Scripts::GameConfigs;
using platform::SceneObject;
using vehicle_test::Must;
using vehicle_test::VehicleWorld;
using ZentroFramework::Events::GameEvent;

namespace {

// Members are initialised in declaration order, and the later ones are looked up through the
// earlier ones: the world first, then the rig, then the rig's components. Reordering them would
// read references that are not bound yet.
struct CameraScene {
    VehicleWorld v;
    GameEvent& onHit = Must(v.Asset<GameEvent>("events/onPlayerTriggeredObstacle"), "obstacle channel");
    GameEvent& onWon = Must(v.Asset<GameEvent>("events/onGameWon"), "win event");
    SceneObject& rig;
    CameraController& controller;
    platform::CameraNoise& noise;
    platform::Animator& animator;

    explicit CameraScene(float duration = 1.0f, float strength = 1.0f)
        : rig(Configure(v, duration, strength).Spawn("templates/vehicle/RaceCamera")),
          controller(Must(rig.GetComponent<CameraController>())),
          noise(Must(controller.Perlin(), "noise stage")),
          animator(Must(rig.GetComponent<platform::Animator>())) {
        v.Frame();
    }
    // Hands the same world back so that the rig's initialiser can write the tuning before it calls
    // Spawn.
    static VehicleWorld& Configure(VehicleWorld& v, float duration, float strength) {
        GameConfigs& c = v.Configs();
        platform::FieldAccess fields(c);
        EXPECT_TRUE(fields.Set("cameraShakeDuration", duration).Ok());
        EXPECT_TRUE(fields.Set("cameraShakeStrength", strength).Ok());
        return v;
    }
};

}  // namespace

TEST(CameraControllerTest, ContentSetsTheAuthoredFieldsUnderTheirNamesInDeclaredOrder) {
    EXPECT_EQ(vehicle_test::OwnFieldNames(CameraController::StaticType()),
              (std::vector<std::string>{"onPlayerTriggeredObstacle", "gameConfigs", "onGameWon", "animator",
                                        "virtualCamera", "perlin"}));
}

TEST(CameraControllerTest, FindsTheVirtualCamerasNoiseStageWhenEnabled) {
    CameraScene s;
    auto& virtualCamera = Must(s.rig.GetComponent<platform::VirtualCamera>());
    EXPECT_EQ(s.controller.Perlin(), virtualCamera.Noise());
    EXPECT_EQ(s.noise.AmplitudeGain(), 0.0f);
}

TEST(CameraControllerTest, AHitShakesAtTheConfiguredStrengthForTheConfiguredDuration) {
    struct Case {
        float duration;
        float strength;
    };
    // The second case uses values other than 1, so a hard-coded duration or strength would fail.
    // For 0.5 s the checks fall after 27 frames (0.45 s) and 33 frames (0.55 s).
    for (const Case& c : {Case{1.0f, 1.0f}, Case{0.5f, 2.5f}}) {
        CameraScene s(c.duration, c.strength);
        s.onHit.Raise();
        EXPECT_EQ(s.noise.AmplitudeGain(), c.strength) << "at once";
        s.v.Run(c.duration - 0.05f);
        EXPECT_EQ(s.noise.AmplitudeGain(), c.strength);
        s.v.Run(0.1f);
        EXPECT_EQ(s.noise.AmplitudeGain(), 0.0f);
    }
}

TEST(CameraControllerTest, ASecondHitDoesNotProlongTheShakeBecauseTheFirstTimerStillEndsIt) {
    CameraScene s;
    s.onHit.Raise();
    s.v.Run(0.4f);
    // Moves the gain away from 1.0 first; otherwise the next check would pass even if the second
    // hit did nothing.
    s.noise.SetAmplitudeGain(0.3f);
    s.onHit.Raise();
    EXPECT_EQ(s.noise.AmplitudeGain(), 1.0f) << "the second hit sets the gain again";
    // 0.4 + 0.65 = 1.05 s after the first hit but just 0.65 s after the second, so the second
    // timer cannot be what ended the shake.
    s.v.Run(0.65f);  // one second after the first hit
    EXPECT_EQ(s.noise.AmplitudeGain(), 0.0f);
    s.v.Run(0.4f);  // the second timer fires too and changes nothing
    EXPECT_EQ(s.noise.AmplitudeGain(), 0.0f);
}

TEST(CameraControllerTest, TheAuthoredGainIsNotRestoredAfterAShake) {
    CameraScene s;
    s.noise.SetAmplitudeGain(0.7f);
    // Half a second without a hit shows that an idle controller leaves the gain alone.
    s.v.Run(0.5f);
    EXPECT_EQ(s.noise.AmplitudeGain(), 0.7f);
    s.onHit.Raise();
    s.v.Run(1.1f);
    EXPECT_EQ(s.noise.AmplitudeGain(), 0.0f);
}

TEST(CameraControllerTest, AWinPlaysSuccessHalfASecondLaterNotAtOnce) {
    CameraScene s;
    ASSERT_EQ(s.animator.CurrentStateName(), "Race");
    s.onWon.Raise();
    EXPECT_EQ(s.animator.CurrentStateName(), "Race");
    s.v.Run(0.45f);
    EXPECT_EQ(s.animator.CurrentStateName(), "Race");
    s.v.Run(0.1f);
    EXPECT_EQ(s.animator.CurrentStateName(), "Success");
    // Success is entered directly, with no blend from Race still running.
    EXPECT_FALSE(s.animator.IsInTransition());
}

TEST(CameraControllerTest, ADisabledControllerStillReacts) {
    CameraScene s;
    s.controller.SetEnabled(false);
    s.onHit.Raise();
    EXPECT_EQ(s.noise.AmplitudeGain(), 1.0f);
    s.onWon.Raise();
    s.v.Run(0.55f);
    EXPECT_EQ(s.animator.CurrentStateName(), "Success");
    // Brings the time since the hit to 1.05 s, so the shake timer is also shown to finish while
    // the controller is disabled.
    s.v.Run(0.5f);
    EXPECT_EQ(s.noise.AmplitudeGain(), 0.0f);
}

TEST(CameraControllerTest, ADestroyedCameraStopsListeningWhileAnotherGoesOn) {
    CameraScene s;
    SceneObject& second = s.v.Spawn("templates/vehicle/RaceCamera");
    auto& secondNoise = Must(Must(second.GetComponent<CameraController>()).Perlin());
    s.v.Frame();
    // Both events are raised before the destroy so that each camera has work pending when the
    // first one goes.
    s.onHit.Raise();
    s.onWon.Raise();
    s.v.world.Destroy(&s.rig);  // its pending shake timer and delayed win go with it
    s.v.Run(1.2f);
    EXPECT_EQ(secondNoise.AmplitudeGain(), 0.0f);
    s.onHit.Raise();
    EXPECT_EQ(secondNoise.AmplitudeGain(), 1.0f);
    EXPECT_EQ(Must(second.GetComponent<platform::Animator>()).CurrentStateName(), "Success");
}
