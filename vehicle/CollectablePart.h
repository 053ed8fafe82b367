#pragma once
#include "platform/core/Component.h"

namespace platform {
class Collider;
class ParticleEmitter;
}  // namespace platform

/// A car part lying on the track as a pickup; collected onto a car-body mount, dropped to fall and vanish after 1 s.
class CollectablePart : public platform::Component {
    RACER_OBJECT(CollectablePart, platform::Component)

public:
    /// Unhighlights, untags and disables the pickup, sparks (`pickupFX`, optional), glides it onto `parent` in
    /// 0.3 s; refuses a null `parent`.
    virtual void OnCollected(platform::SceneObject* parent);
    /// Detaches the part to fall under gravity and deactivates it 1 s later unless it is destroyed first.
    virtual void OnDropped();

protected:
    platform::Ref<platform::Collider> baseCollider;

private:
    platform::Ref<platform::Collider> dropCollider;
    platform::Ref<platform::SceneObject> sparkleFX;
    platform::Ref<platform::ParticleEmitter> pickupFX;
};
