#pragma once
#include "platform/core/Component.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneWalkCount.h"
#include "platform/core/World.h"

namespace platform {

/// Calls `visit(T&)` for every component of type T on an active object of the loaded scenes, in the order
/// FindComponents lists them, without allocating; `visit` returns false to stop the walk early.
/// The walk must not change the scene graph.
template <class T, class Visit>
bool VisitActiveComponents(const SceneObject& object, Visit& visit) {
    if (!object.ActiveSelf()) return true;
    for (const auto& c : object.Components())
        if (auto* t = dynamic_cast<T*>(c.get()))
            if (!visit(*t)) return false;
    for (const auto& child : object.Children())
        if (!VisitActiveComponents<T>(*child, visit)) return false;
    return true;
}

template <class T, class Visit>
void VisitActiveComponents(const World& world, Visit&& visit) {
    NoteSceneWalk();
    for (size_t s = 0; s < world.SceneCount(); ++s)
        for (const auto& root : world.SceneAt(s).RootObjects())
            if (!VisitActiveComponents<T>(*root, visit)) return;
}

}  // namespace platform
