#pragma once
#include <array>
#include <cstdint>

namespace platform {

/// One-dimensional gradient (Perlin) noise: smooth, zero at every integer, within [-1, 1], repeating every 256
/// units. The same seed gives the same values on every machine.
class PerlinNoise {
public:
    explicit PerlinNoise(uint64_t seed = 0);
    [[nodiscard]] float Sample(float x) const;
    [[nodiscard]] uint64_t Seed() const { return seed_; }

private:
    uint64_t seed_;
    std::array<float, 256> gradients_{};
};

}  // namespace platform
