#pragma once
#include <cstdint>

#include "platform/core/Math.h"
#include "platform/input/Finger.h"
#include "racers/RacerMovement.h"

class Player;

/// Moves the player's racer during a race: the shared movement steered by the finger's drag; both modes lean the
/// crew root and limit the forward (world z) speed.
class PlayerMovement : public RacerMovement {
    RACER_OBJECT(PlayerMovement, RacerMovement)

public:
    /// Squared drag length below which a frame counts as having no drag (the single-precision value of 1e-10).
    static constexpr float kMinSqrDrag = 9.9999994e-11f;

    /// Copies the car speed bounds, makes the body dynamic on every race start and starts the frame tick that runs
    /// from the first race start after now until the race end; both last until the object is destroyed.
    void OnEnable() override;

    /// The per-frame step (steering, lean, speed); the frame number is not used.
    void OnUpdate(int64_t frame);
    /// Eases the root's local rotation toward the lean target by `tiltSpeed`.
    void Tilt(platform::Vec2 drag);
    /// Clamps the forward velocity to the walking bounds of the configuration.
    void SetWalkSpeed() override;

    /// The lean target: `current` with its y component replaced by drag.x clamped to +-`clampedAngle`, unnormalised.
    [[nodiscard]] static platform::Quat LeanTarget(platform::Quat current, platform::Vec2 drag, float clampedAngle);

    [[nodiscard]] const platform::FingerFilter& Use() const { return use; }

protected:
    [[nodiscard]] const PickupRacer* Racer() const override;

private:
    [[nodiscard]] platform::Vec2 ReadDrag() const;

    platform::Ref<Player> player;
    platform::FingerFilter use;
};
