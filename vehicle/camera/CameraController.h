#pragma once
#include "platform/core/Component.h"
#include "platform/render/CameraNoise.h"

namespace GameAssets::Scripts {
class GameConfigs;
}
namespace ZentroFramework::Events {
class GameEvent;
}
namespace platform {
class Animator;
class VirtualCamera;
}  // namespace platform

/// Shakes the virtual camera for cameraShakeDuration per player hit (never prolonged); plays "Success" 0.5 s after a
/// win.
class CameraController : public platform::Component {
    RACER_OBJECT(CameraController, platform::Component)

public:
    /// Seconds between the win and the "Success" move.
    static constexpr float kSuccessDelay = 0.5f;

    /// Finds the virtual camera's noise stage and subscribes to the win and obstacle channels.
    void OnEnable() override;

    /// The noise stage found when last enabled; null without one.
    [[nodiscard]] platform::CameraNoise* Perlin() const { return perlin.Get(); }

private:
    void Shake();

    platform::Ref<ZentroFramework::Events::GameEvent> onPlayerTriggeredObstacle;
    platform::Ref<GameAssets::Scripts::GameConfigs> gameConfigs;
    platform::Ref<ZentroFramework::Events::GameEvent> onGameWon;
    platform::Ref<platform::Animator> animator;
    platform::Ref<platform::VirtualCamera> virtualCamera;
    platform::Ref<platform::CameraNoise> perlin;
};
