#pragma once
#include "platform/tween/Tween.h"
#include "vehicle/CollectablePart.h"

/// The paramotor part: once mounted, shows its wind effect and spins its propeller at 895 degrees per second.
class Paramotor : public CollectablePart {
    RACER_OBJECT(Paramotor, CollectablePart)

public:
    /// The base mounting, then the wind effect on and the endless propeller spin about its local Y axis.
    void OnCollected(platform::SceneObject* parent) override;
    /// The base drop, then the propeller spin killed where it stands and the wind effect off.
    void OnDropped() override;

    /// The part that spins while mounted.
    [[nodiscard]] platform::SceneObject* Propeller() const { return propeller; }
    /// The wind effect, shown while mounted.
    [[nodiscard]] platform::SceneObject* WindFX() const { return windFX; }
    /// True while the propeller spin of the last collection runs.
    [[nodiscard]] bool IsSpinning() const { return tween.IsActive(); }

private:
    platform::Ref<platform::SceneObject> propeller;
    platform::Ref<platform::SceneObject> windFX;
    platform::TweenHandle tween;
};
