#pragma once
#include "framework/events/Variables.h"
#include "platform/core/Component.h"
#include "platform/render/Camera.h"

namespace GameAssets::Scripts::UI {

/// Fixes its object's camera to the aspect ratio held by `aspect` once, when it wakes; later changes of the value
/// are not followed.
class CameraAspectSetter final : public platform::Component {
    RACER_OBJECT(CameraAspectSetter, platform::Component)

public:
    void Awake() override;

private:
    platform::Ref<ZentroFramework::Events::FloatVariable> aspect;
    platform::Ref<platform::Camera> camera;  // looked up on wake, never authored
};

}  // namespace GameAssets::Scripts::UI
