#pragma once
#include <map>
#include <memory>

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace platform::content {

using CopyMap = std::map<const Object*, Object*>;

/// Copies a template (or any object tree) with fresh objects and components, references inside the tree
/// (fixed callback arguments included) re-linked to the copy; records each original object and component's copy.
/// The copy is detached and keeps the original's local placement.
[[nodiscard]] std::unique_ptr<SceneObject> CopyTemplate(const SceneObject& prototype, CopyMap& copies);

/// Makes a live copy of `prototype` under `parent`, or as a root of the world's active scene when `parent` is null.
SceneObject& Instantiate(World& world, const SceneObject& prototype, SceneObject* parent = nullptr);
/// Makes a live copy of `prototype` as a root of `scene`.
SceneObject& Instantiate(Scene& scene, const SceneObject& prototype);

/// Copies the tree rooted at `prototype`'s object and returns the copy's counterpart of `prototype`.
template <class T>
T& Instantiate(World& world, const T& prototype, SceneObject* parent = nullptr) {
    CopyMap copies;
    std::unique_ptr<SceneObject> tree = CopyTemplate(prototype.Owner(), copies);
    T* copy = static_cast<T*>(copies.at(&prototype));
    if (parent) parent->AddChild(std::move(tree));
    else world.ActiveScene().AddRoot(std::move(tree));
    return *copy;
}

}  // namespace platform::content
