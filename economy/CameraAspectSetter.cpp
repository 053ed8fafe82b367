/*
 * On waking, looks up the camera on its own object and hands it the variable's value, doing
 * nothing if either is absent.
 */
#include "economy/CameraAspectSetter.h"

#include "platform/reflect/TypeBuilder.h"

RACER_DEFINE_TYPE(GameAssets::Scripts::UI::CameraAspectSetter, "CameraAspectSetter") {
    type.Field("aspect", &CameraAspectSetter::aspect);
}

namespace GameAssets::Scripts::UI {

void CameraAspectSetter::Awake() {
    camera = Owner().GetComponent<platform::Camera>();
    auto* cam = camera.Get();
    const auto* value = aspect.Get();
    if (cam && value) cam->SetAspect(value->Value());
}

}  // namespace GameAssets::Scripts::UI
