#include "platform/render/VirtualCameraBrain.h"

#include <cmath>

#include "platform/core/ComponentRoster.h"
#include "platform/render/Camera.h"
#include "platform/render/VirtualCamera.h"
#include "platform/render/VisitComponents.h"

namespace platform {

namespace {

/// The scene-order walk: rigs advance in that order and the first of equal priorities wins.
VirtualCamera* UpdateRigsInSceneOrder(const World& world, float dt) {
    VirtualCamera* best = nullptr;
    // A rig moves objects but never adds or removes them, so the walk may run while the rigs update.
    VisitActiveComponents<VirtualCamera>(world, [&best, dt](VirtualCamera& vc) {
        if (!vc.IsActiveAndEnabled()) return true;
        vc.UpdateRig(dt);
        if (!best || vc.Priority() > best->Priority()) best = &vc;
        return true;
    });
    return best;
}

Camera* DeepestCameraInSceneOrder(const World& world) {
    Camera* best = nullptr;
    VisitActiveComponents<Camera>(world, [&best](Camera& c) {
        if (c.Enabled() && (!best || c.Depth() > best->Depth())) best = &c;
        return true;
    });
    return best;
}

}  // namespace

VirtualCameraBrain::VirtualCameraBrain(World& world) : world_(world) {}

VirtualCamera* VirtualCameraBrain::LiveCamera() const { return live_.Get(); }

void VirtualCameraBrain::LateUpdate(float dt) {
    // One live rig needs no order; several take the scene's, as the walk gives it.
    VirtualCamera* only = nullptr;
    size_t live = 0;
    ComponentRoster<VirtualCamera>::VisitActive(world_, [&only, &live](VirtualCamera& vc) {
        if (!vc.Enabled()) return;
        only = &vc;
        ++live;
    });
    VirtualCamera* best = nullptr;
    if (live > 1) {
        best = UpdateRigsInSceneOrder(world_, dt);
    } else if (only) {
        only->UpdateRig(dt);
        best = only;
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
    bool tied = false;
    bool unordered = false;
    ComponentRoster<Camera>::VisitActive(world, [&](Camera& c) {
        if (!c.Enabled()) return;
        unordered = unordered || std::isnan(c.Depth());
        if (!best || c.Depth() > best->Depth()) {
            best = &c;
            tied = false;
        } else if (c.Depth() == best->Depth()) {
            tied = true;
        }
    });
    // The first of the deepest in scene order wins, and the roster does not know that order.
    return tied || unordered ? DeepestCameraInSceneOrder(world) : best;
}

}  // namespace platform
