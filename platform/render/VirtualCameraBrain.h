#pragma once
#include "platform/core/World.h"

namespace platform {

class Camera;
class VirtualCamera;

/// Drives the rendering Camera from virtual cameras, after every LateUpdate: each live VirtualCamera advances its
/// rig, then the one with the highest priority (the first found on a tie) places the Camera that draws the frame
/// and sets its field of view. Constructing it adds it to the world's loop and registers it as a service.
class VirtualCameraBrain : public System {
public:
    explicit VirtualCameraBrain(World& world);
    VirtualCameraBrain(const VirtualCameraBrain&) = delete;
    VirtualCameraBrain& operator=(const VirtualCameraBrain&) = delete;

    void LateUpdate(float dt) override;
    /// The virtual camera that placed the Camera in the last update, or null.
    [[nodiscard]] VirtualCamera* LiveCamera() const;

private:
    World& world_;
    Ref<VirtualCamera> live_;
    SystemRegistration system_ = world_.AddSystem(*this);
    ServiceRegistration service_ = world_.RegisterService<VirtualCameraBrain>(*this);
};

/// The camera that draws the frame: the active, enabled Camera with the highest depth (the first on a tie).
[[nodiscard]] Camera* FindRenderingCamera(const World& world);

}  // namespace platform
