#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

inline constexpr int kLayerCount = 32;

/// The project's layer names (index 0..31), shared by every world of the process, as the project settings are.
/// Defaults: 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI"; the others are unnamed.
class LayerNames {
public:
    /// Names one layer; out-of-range layers are ignored, an empty name clears it.
    static void Set(int layer, std::string name);
    /// Replaces the whole table: entry i names layer i; missing entries become unnamed.
    static void SetAll(const std::vector<std::string>& names);
    /// Restores the defaults listed above.
    static void Reset();
    /// Name of `layer`, empty when unnamed or out of range.
    [[nodiscard]] static const std::string& Get(int layer);
    /// Index of the layer called `name`, -1 when no layer has that name.
    [[nodiscard]] static int Find(std::string_view name);
};

/// A set of layers as a 32-bit mask (bit i = layer i), with the lookups by name that queries use.
struct LayerMask {
    int value = 0;

    static constexpr int kEverything = -1;
    static constexpr int kNothing = 0;

    /// Mask of the named layers; unknown names add nothing.
    [[nodiscard]] static int GetMask(std::initializer_list<std::string_view> names);
    [[nodiscard]] static int GetMask(const std::vector<std::string>& names);
    /// Layer index of `name`, -1 when unknown.
    [[nodiscard]] static int NameToLayer(std::string_view name) { return LayerNames::Find(name); }
    /// Name of `layer`, empty when unnamed.
    [[nodiscard]] static const std::string& LayerToName(int layer) { return LayerNames::Get(layer); }
    /// Mask holding `layer` alone; 0 for layers out of range.
    [[nodiscard]] static constexpr int Of(int layer) {
        return layer >= 0 && layer < kLayerCount ? static_cast<int>(1u << static_cast<unsigned>(layer)) : 0;
    }
    [[nodiscard]] constexpr bool Contains(int layer) const { return (value & Of(layer)) != 0; }
    constexpr operator int() const { return value; }
};

/// Which pairs of layers collide (symmetric); every pair collides until ignored.
class LayerCollisionMatrix {
public:
    LayerCollisionMatrix() { Reset(); }
    /// Switches contacts between `a` and `b` (a == b: within one layer) off or back on; bad layers are ignored.
    void Ignore(int a, int b, bool ignore = true);
    [[nodiscard]] bool IsIgnored(int a, int b) const { return !Collides(a, b); }
    [[nodiscard]] bool Collides(int a, int b) const {
        if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
        return (rows_[static_cast<size_t>(a)] >> static_cast<unsigned>(b)) & 1u;
    }
    /// Mask of the layers that `layer` collides with.
    [[nodiscard]] int MaskFor(int layer) const {
        return layer >= 0 && layer < kLayerCount ? static_cast<int>(rows_[static_cast<size_t>(layer)]) : 0;
    }
    /// Every pair collides again.
    void Reset() { rows_.fill(0xFFFFFFFFu); }
    /// Changes so far; lets the physics world notice a new setting.
    [[nodiscard]] uint64_t Revision() const { return revision_; }

private:
    std::array<uint32_t, kLayerCount> rows_{};
    uint64_t revision_ = 0;
};

}  // namespace platform
