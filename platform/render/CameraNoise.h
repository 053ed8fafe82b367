#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/render/PerlinNoise.h"

namespace platform {

/// The shake stage of a VirtualCamera on the same object: six channels of Perlin noise (position x, y, z in
/// metres, rotation x, y, z in degrees) scaled by the profile's amplitudes and by `amplitudeGain` (0: still).
/// `frequencyGain` scales how fast the noise runs. Deterministic: the same seed and frame times give the same shake.
class CameraNoise : public Component {
    RACER_OBJECT(CameraNoise, Component)

public:
    [[nodiscard]] float AmplitudeGain() const { return amplitudeGain; }
    void SetAmplitudeGain(float gain) { amplitudeGain = gain; }
    [[nodiscard]] float FrequencyGain() const { return frequencyGain; }
    void SetFrequencyGain(float gain) { frequencyGain = gain; }
    void SetProfile(Vec3 positionAmplitudeMetres, Vec3 rotationAmplitudeDegrees, float frequencyHz);
    /// Reseeds the noise and restarts its clock.
    void SetSeed(int seedValue);

    /// Runs the noise clock `dt` seconds forward, faster or slower by the frequency gain.
    void Advance(float dt);
    /// The current offsets, already scaled by the amplitude gain.
    [[nodiscard]] Vec3 PositionOffset() const;
    [[nodiscard]] Vec3 RotationOffsetDegrees() const;

    void Awake() override;

private:
    [[nodiscard]] float Channel(int index) const;

    float amplitudeGain = 0;
    float frequencyGain = 1;
    Vec3 positionAmplitude{0.25f, 0.25f, 0.1f};
    Vec3 rotationAmplitude{1.5f, 1.5f, 2.5f};
    float frequency = 6.0f;
    int seed = 7;

    PerlinNoise noise_{7};
    double clock_ = 0;
};

}  // namespace platform
