/*
 * Keeps the process-wide table of layer names, turns names into bit masks, and edits the symmetric
 * matrix of colliding layers. Name lookups go through one lazily built table, so a rename affects
 * later lookups but not masks already computed.
 */
#include "platform/physics/Layers.h"

namespace platform {

namespace {

std::array<std::string, kLayerCount>& Table() {
    static std::array<std::string, kLayerCount> table = [] {
        std::array<std::string, kLayerCount> t;
        t[0] = "Default";
        t[1] = "TransparentFX";
        t[2] = "Ignore Raycast";
        t[4] = "Water";
        t[5] = "UI";
        return t;
    }();
    return table;
}

// Get returns a reference, so the empty result needs storage that outlives the call.
const std::string& EmptyName() {
    static const std::string empty;
    return empty;
}

}  // namespace

void LayerNames::Set(int layer, std::string name) {
    if (layer < 0 || layer >= kLayerCount) return;
    Table()[static_cast<size_t>(layer)] = std::move(name);
}

void LayerNames::SetAll(const std::vector<std::string>& names) {
    auto& table = Table();
    for (size_t i = 0; i < table.size(); ++i) table[i] = i < names.size() ? names[i] : std::string();
}

// Repeats the initial values in Table; the two lists must be changed together.
void LayerNames::Reset() { SetAll({"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"}); }

const std::string& LayerNames::Get(int layer) {
    if (layer < 0 || layer >= kLayerCount) return EmptyName();
    return Table()[static_cast<size_t>(layer)];
}

int LayerNames::Find(std::string_view name) {
    // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them,
    // layer 3 by default.
    if (name.empty()) return -1;
    const auto& table = Table();
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i] == name) return static_cast<int>(i);
    return -1;
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    // An unknown name gives -1, which Of turns into 0. "Default" and "Water" give 1 | 16 = 17 with
    // the default names.
    for (std::string_view n : names) mask |= Of(LayerNames::Find(n));
    return mask;
}

int LayerMask::GetMask(const std::vector<std::string>& names) {
    int mask = 0;
    for (const auto& n : names) mask |= Of(LayerNames::Find(n));
    return mask;
}

void LayerCollisionMatrix::Ignore(int a, int b, bool ignore) {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return;
    auto ua = static_cast<size_t>(a);
    auto ub = static_cast<size_t>(b);
    const uint32_t bitA = 1u << static_cast<unsigned>(a);
    const uint32_t bitB = 1u << static_cast<unsigned>(b);
    const uint32_t beforeA = rows_[ua];
    const uint32_t beforeB = rows_[ub];
    // Both rows change to keep the matrix symmetric: ignoring 2 and 5 clears bit 5 in row 2 and
    // bit 2 in row 5.
    if (ignore) {
        rows_[ua] &= ~bitB;
        rows_[ub] &= ~bitA;
    } else {
        rows_[ua] |= bitB;
        rows_[ub] |= bitA;
    }
    // Repeating a setting leaves the revision alone, so observers see only real changes.
    if (rows_[ua] != beforeA || rows_[ub] != beforeB) ++revision_;
}

}  // namespace platform
