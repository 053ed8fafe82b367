#pragma once
#include <vector>

namespace platform {
class World;
}

namespace app {

/// What the player's crew has, as the page's "player.parts" request answers it: [car body, tires, paramotor, saw,
/// driving], each 1 or 0 ("driving" once the crew sits in the finished car); [] when no Player racer is active.
[[nodiscard]] std::vector<double> PlayerPartsReport(const platform::World& world);

}  // namespace app
