#pragma once
#include <vector>

#include "platform/core/Component.h"

namespace platform {
class Collider;
class ParticleEmitter;
class WheelCollider;
}  // namespace platform

/// A car-body pickup: collected onto a racer's mount, fitted with pooled tires, stripped of them, then dropped.
class CarBody : public platform::Component {
    RACER_OBJECT(CarBody, platform::Component)

public:
    /// Unhighlights, untags and disables the pickup, sparks (`pickupFX`, optional), then snaps it to `parent`'s
    /// origin; refuses a null `parent`.
    void OnCollected(platform::SceneObject* parent);
    /// Sets IsHaveTires, mounts a pooled tire on each position and enables the wheels; a dry pool skips positions.
    void SpawnTires();
    /// Clears IsHaveTires, knocks off the first active tire under each tire position, disables the wheels; the
    /// tires burst (`burstFX`, optional).
    void RemoveTires();
    /// Detaches the body to fall under gravity; it shrinks from 1 s on and is inactive at 1.5 s.
    void OnDropped();
    /// Ground contact of the fourth wheel collider alone; false with fewer than four wheels.
    [[nodiscard]] bool IsGrounded() const;

    /// Seat of the front crew member.
    [[nodiscard]] platform::SceneObject* FrontCharacterSitPoint() const { return frontCharacterSitPoint; }
    /// Seat of the back crew member.
    [[nodiscard]] platform::SceneObject* BackCharacterSitPoint() const { return backCharacterSitPoint; }
    /// The mount point of a collected paramotor.
    [[nodiscard]] platform::SceneObject* Paramotor() const { return paramotor; }
    /// The mount point of a collected saw.
    [[nodiscard]] platform::SceneObject* SawContainer() const { return sawContainer; }
    /// True from SpawnTires until RemoveTires.
    [[nodiscard]] bool IsHaveTires() const { return isHaveTires; }
    /// Mount points of the tires, in authored order.
    [[nodiscard]] const std::vector<platform::Ref<platform::SceneObject>>& TirePositions() const {
        return tirePositions;
    }
    /// The car's wheels; the fourth one decides IsGrounded.
    [[nodiscard]] const std::vector<platform::Ref<platform::WheelCollider>>& WheelColliders() const {
        return wheelColliders;
    }

private:
    std::vector<platform::Ref<platform::SceneObject>> tirePositions;
    platform::Ref<platform::SceneObject> tirePrefab;
    platform::Ref<platform::SceneObject> frontCharacterSitPoint;
    platform::Ref<platform::SceneObject> backCharacterSitPoint;
    platform::Ref<platform::SceneObject> paramotor;
    platform::Ref<platform::SceneObject> sawContainer;
    platform::Ref<platform::Collider> baseCollider;
    platform::Ref<platform::SceneObject> sparkleFX;
    platform::Ref<platform::Collider> dropCollider;
    std::vector<platform::Ref<platform::WheelCollider>> wheelColliders;
    platform::Ref<platform::ParticleEmitter> pickupFX;
    platform::Ref<platform::ParticleEmitter> burstFX;
    bool isHaveTires = false;
};
