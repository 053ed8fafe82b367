#include "platform/core/Viewers.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace platform::viewers {

namespace {

struct Entry {
    const Component* viewer;
    const float* reach;
};

/// Every world's viewers; a world has one or two, so a flat list is the quickest to search.
std::vector<Entry>& Listed() {
    static std::vector<Entry> entries;
    return entries;
}

}  // namespace

void Add(const Component& viewer, const float& reach) {
    Remove(viewer);
    Listed().push_back({&viewer, &reach});
}

void Remove(const Component& viewer) {
    std::erase_if(Listed(), [&viewer](const Entry& e) { return e.viewer == &viewer; });
}

bool AnyWithinReach(const World& world, Vec3 point) {
    // Its cameras still run, but no picture of theirs is shown.
    if (!world.Drawn()) return false;
    bool any = false;
    for (const Entry& e : Listed()) {
        const SceneObject& eye = e.viewer->Owner();
        if (eye.GetWorld() != &world) continue;
        any = true;
        const float reach = std::isfinite(*e.reach) ? *e.reach : 1000.0f;
        // Squared distances: no root per viewer and object.
        const Vec3 d = point - eye.Position();
        if (d.x * d.x + d.y * d.y + d.z * d.z <= reach * reach) return true;
    }
    return !any;
}

}  // namespace platform::viewers
