#include "platform/render/PerlinNoise.h"

#include <cmath>

#include "platform/core/Random.h"

namespace platform {

PerlinNoise::PerlinNoise(uint64_t seed) : seed_(seed) {
    Random rng(seed);
    for (float& g : gradients_) g = rng.Range(-1.0f, 1.0f);
}

float PerlinNoise::Sample(float x) const {
    if (!std::isfinite(x)) return 0;
    float cell = std::floor(x);
    float f = x - cell;
    auto i0 = static_cast<uint32_t>(static_cast<int64_t>(cell) & 255);
    uint32_t i1 = (i0 + 1) & 255;
    float a = gradients_[i0] * f;
    float b = gradients_[i1] * (f - 1.0f);
    float fade = f * f * f * (f * (f * 6.0f - 15.0f) + 10.0f);
    // The 1D gradient sum peaks at half a unit; doubling spreads it over [-1, 1].
    return 2.0f * (a + (b - a) * fade);
}

}  // namespace platform
