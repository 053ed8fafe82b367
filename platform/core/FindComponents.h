#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneWalkCount.h"
#include "platform/core/World.h"

namespace platform {

/// Every component of type T in the loaded scenes, scene by scene in load order, depth first in root order.
/// Without `includeInactive` only components on active objects are listed (enabled or not).
template <class T>
[[nodiscard]] std::vector<T*> FindComponents(const World& world, bool includeInactive = false) {
    NoteSceneWalk();
    std::vector<T*> out;
    for (Scene* scene : world.Scenes())
        for (const auto& root : scene->RootObjects()) root->GetComponentsInChildren(out, includeInactive);
    return out;
}

/// The first enabled component of type T on an active object in the loaded scenes, or null.
template <class T>
[[nodiscard]] T* FindComponent(const World& world) {
    for (T* c : FindComponents<T>(world))
        if (c->Enabled()) return c;
    return nullptr;
}

}  // namespace platform
