#include "platform/render/VirtualCameraBrain.h"

#include "platform/core/FindComponents.h"
#include "platform/render/Camera.h"
#include "platform/render/VirtualCamera.h"

namespace platform {

VirtualCameraBrain::VirtualCameraBrain(World& world) : world_(world) {}

VirtualCamera* VirtualCameraBrain::LiveCamera() const { return live_.Get(); }

void VirtualCameraBrain::LateUpdate(float dt) {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* vc : FindComponents<VirtualCamera>(world_)) {
        if (!vc->IsActiveAndEnabled()) continue;
        vc->UpdateRig(dt);
        if (!best || vc->Priority() > best->Priority()) best = vc;
    }
    live_ = best;
    Camera* camera = FindRenderingCamera(world_);
    if (!best || !camera) return;
    VirtualCamera::State s = best->CurrentState();
    camera->Owner().SetPosition(s.position);
    camera->Owner().SetRotation(s.rotation);
    camera->SetFieldOfView(s.fieldOfView);
}

Camera* FindRenderingCamera(const World& world) {
    Camera* best = nullptr;
    for (Camera* c : FindComponents<Camera>(world))
        if (c->Enabled() && (!best || c->Depth() > best->Depth())) best = c;
    return best;
}

}  // namespace platform
