#pragma once
// The components that look at the scene, so that purely visual work nobody could see can wait.
#include "platform/core/Math.h"

namespace platform {

class Component;
class World;

/// The scene's onlookers (cameras, while enabled): each sees from its object's position out to a reach in metres.
namespace viewers {

/// Adds `viewer`, whose reach is read from `reach` at each question; both must outlive the entry.
void Add(const Component& viewer, const float& reach);
/// Removes `viewer`; nothing happens if it is not listed.
void Remove(const Component& viewer);
/// True when some listed viewer of `world` is within its reach of `point`, or when `world` has none at all
/// (a headless tool or test sees everything); never in a world nothing draws (World::Drawn).
[[nodiscard]] bool AnyWithinReach(const World& world, Vec3 point);

}  // namespace viewers
}  // namespace platform
