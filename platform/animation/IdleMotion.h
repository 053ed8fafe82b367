#pragma once
#include "platform/core/Component.h"

namespace platform {

/// Purely visual idle motion of its own object: it spins at `spin` (Euler degrees per second, after its rest
/// rotation) and bobs up and down by `bobHeight` (metres, top to bottom) once every `bobPeriod` seconds, around
/// the local pose it had when it started. Put it on a child that carries only renderers, never on a collider.
/// Its pose follows from the time since it started, so it is only written while some viewer could see it (within
/// a camera's far clip plane, or always in a world without viewers, never in a world nothing draws) and is right
/// again as soon as one could.
class IdleMotion : public Component {
    RACER_OBJECT(IdleMotion, Component)

public:
    [[nodiscard]] Vec3 Spin() const { return spin; }
    void SetSpin(Vec3 value) { spin = value; }
    [[nodiscard]] float BobHeight() const { return bobHeight; }
    void SetBobHeight(float value) { bobHeight = value; }
    [[nodiscard]] float BobPeriod() const { return bobPeriod; }
    void SetBobPeriod(float value) { bobPeriod = value; }

    void Start() override;
    void Update() override;

private:
    Vec3 spin;
    float bobHeight = 0;
    float bobPeriod = 1.0f;
    float startPhase = 0;  // in [0, 1): where in its bob it started, from the object's place so neighbours differ
    double startTime = 0;  // the frame clock when it started, less that frame's time
    Vec3 restPosition;
    Quat restRotation;
    bool started = false;
};

}  // namespace platform
