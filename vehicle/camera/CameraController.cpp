/*
 * Turns two game events into camera effects: a win plays an animation after a delay, and an
 * obstacle hit raises the camera noise for a set time. Enabling looks up the noise stage before
 * subscribing, so a hit finds it ready. Subscriptions and timers are tied to this component.
 */
#include "vehicle/camera/CameraController.h"
#include "platform/reflect/TypeBuilder.h"

#include "framework/events/GameEventBase.h"
#include "platform/animation/Animator.h"
#include "platform/log/Require.h"
#include "platform/reactive/Streams.h"
#include "platform/render/VirtualCamera.h"
#include "race/GameConfigs.h"

RACER_DEFINE_TYPE(CameraController, "CameraController") {
    type.Field("onPlayerTriggeredObstacle", &CameraController::onPlayerTriggeredObstacle);
    type.Field("gameConfigs", &CameraController::gameConfigs);
    type.Field("onGameWon", &CameraController::onGameWon);
    type.Field("animator", &CameraController::animator);
    type.Field("virtualCamera", &CameraController::virtualCamera);
    type.Field("perlin", &CameraController::perlin);
}

void CameraController::OnEnable() {
    // Replaces whatever the registered field held before.
    perlin = virtualCamera ? virtualCamera->Noise() : nullptr;
    platform::Ref<CameraController> self(this);
    if (onGameWon) {
        onGameWon->AsObservable()
            .Delay(GetWorld(), kSuccessDelay)
            .Subscribe([self](const platform::rx::Unit&) {
                // Both references are tested when the delay ends, since either object may be gone
                // by then.
                if (self && self->animator) self->animator->Play("Success");
            })
            .AddTo(*this);
    }
    if (onPlayerTriggeredObstacle) {
        onPlayerTriggeredObstacle->AsObservable()
            .Subscribe([self](const platform::rx::Unit&) {
                if (self) self->Shake();
            })
            .AddTo(*this);
    }
}

void CameraController::Shake() {
    const auto* configs = gameConfigs.Get();
    RACER_REQUIRE(configs, "gameConfigs is not set; the camera does not shake");
    // The gain is set, not added, so overlapping hits do not build up.
    if (perlin) perlin->SetAmplitudeGain(configs->CameraShakeStrength());
    platform::Ref<CameraController> self(this);
    // Earlier timers are not cancelled. With a duration of 0.5 s, hits at 0 and 0.3 s fall still
    // at 0.5 s, and the second timer sets 0 again at 0.8 s.
    platform::rx::Timer(GetWorld(), configs->CameraShakeDuration())
        .Subscribe([self](const int64_t&) {
            if (self && self->perlin) self->perlin->SetAmplitudeGain(0);
        })
        .AddTo(*this);
}
