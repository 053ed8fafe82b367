#include "platform/render/VirtualCameraBrain.h"

#include "platform/render/Camera.h"
#include "platform/render/VirtualCamera.h"
#include "platform/render/VisitComponents.h"

namespace platform {

VirtualCameraBrain::VirtualCameraBrain(World& world) : world_(world) {}

VirtualCamera* VirtualCameraBrain::LiveCamera() const { return live_.Get(); }

void VirtualCameraBrain::LateUpdate(float dt) {
    VirtualCamera* best = nullptr;
    // A rig moves objects but never adds or removes them, so the walk may run while the rigs update.
    VisitActiveComponents<VirtualCamera>(world_, [&best, dt](VirtualCamera& vc) {
        if (!vc.IsActiveAndEnabled()) return true;
        vc.UpdateRig(dt);
        if (!best || vc.Priority() > best->Priority()) best = &vc;
        return true;
    });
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
    VisitActiveComponents<Camera>(world, [&best](Camera& c) {
        if (c.Enabled() && (!best || c.Depth() > best->Depth())) best = &c;
        return true;
    });
    return best;
}

}  // namespace platform
