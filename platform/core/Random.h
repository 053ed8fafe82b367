#pragma once
#include <cstdint>

#include "platform/core/Math.h"

namespace platform {

/// The run's one random generator (PCG32): the same seed gives the same sequence on every machine.
class Random {
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);
    [[nodiscard]] uint64_t CurrentSeed() const { return seed_; }

    uint32_t NextU32();
    /// Integer in [min, max); returns min when the range is empty.
    int Range(int min, int max);
    /// Float in [min, max], both ends included.
    float Range(float min, float max);
    /// Float in [0, 1].
    float Value();
    /// A point inside the unit sphere.
    Vec3 InsideUnitSphere();
    /// A unit vector, uniformly spread.
    Vec3 OnUnitSphere();

private:
    uint64_t state_ = 0;
    uint64_t inc_ = 0;
    uint64_t seed_ = 0;
};

}  // namespace platform
