/*
 * Produces camera shake by sampling one noise function at six places along a shared clock. Advance
 * moves the clock; the two offset getters only read it, so calls between two advances agree. Awake
 * and SetSeed rebuild the noise from the seed, but SetSeed alone also rewinds the clock.
 */
#include "platform/render/CameraNoise.h"
#include "platform/reflect/TypeBuilder.h"

#include <cmath>

RACER_DEFINE_TYPE(platform::CameraNoise, "CameraNoise") {
    type.Field("amplitudeGain", &platform::CameraNoise::amplitudeGain);
    type.Field("frequencyGain", &platform::CameraNoise::frequencyGain);
    type.Field("positionAmplitude", &platform::CameraNoise::positionAmplitude);
    type.Field("rotationAmplitude", &platform::CameraNoise::rotationAmplitude);
    type.Field("frequency", &platform::CameraNoise::frequency);
    type.Field("seed", &platform::CameraNoise::seed);
    type.Operation("SetAmplitudeGain", &platform::CameraNoise::SetAmplitudeGain);
    type.Operation("SetFrequencyGain", &platform::CameraNoise::SetFrequencyGain);
}

namespace platform {

// Going through 32 bits stops sign extension: seed -1 becomes 4294967295. Building here picks up a
// seed written to the field without SetSeed.
void CameraNoise::Awake() { noise_ = PerlinNoise(static_cast<uint64_t>(static_cast<uint32_t>(seed))); }

void CameraNoise::SetProfile(Vec3 positionAmplitudeMetres, Vec3 rotationAmplitudeDegrees, float frequencyHz) {
    positionAmplitude = positionAmplitudeMetres;
    rotationAmplitude = rotationAmplitudeDegrees;
    frequency = frequencyHz;
}

void CameraNoise::SetSeed(int seedValue) {
    seed = seedValue;
    noise_ = PerlinNoise(static_cast<uint64_t>(static_cast<uint32_t>(seed)));
    clock_ = 0;
}

void CameraNoise::Advance(float dt) {
    double step = static_cast<double>(dt) * frequency * frequencyGain;
    // A non-finite step is dropped, since a NaN would stay in the clock for good. Wrapping keeps
    // the value small enough for Channel's float cast to hold its fraction: 255.95 plus 0.12
    // becomes 0.07.
    if (std::isfinite(step)) clock_ = std::fmod(clock_ + step, 256.0);
}

float CameraNoise::Channel(int index) const {
    // Channels read the same lattice at well-separated, non-integer phases so they move independently.
    return noise_.Sample(static_cast<float>(clock_) + 41.37f * static_cast<float>(index) + 0.5f);
}

// Uses channels 0 to 2 and leaves 3 to 5 to rotation, so no two axes share a phase.
Vec3 CameraNoise::PositionOffset() const {
    if (amplitudeGain == 0) return {};
    return Vec3{positionAmplitude.x * Channel(0), positionAmplitude.y * Channel(1), positionAmplitude.z * Channel(2)} *
           amplitudeGain;
}

Vec3 CameraNoise::RotationOffsetDegrees() const {
    if (amplitudeGain == 0) return {};
    return Vec3{rotationAmplitude.x * Channel(3), rotationAmplitude.y * Channel(4), rotationAmplitude.z * Channel(5)} *
           amplitudeGain;
}

}  // namespace platform
