#pragma once
#include <memory>

#include "platform/core/SceneObject.h"

namespace platform {

/// Copies a scene-object tree: names, tags, layers, active flags, local poses, and every component with its
/// registered (authored) fields copied by kind. References that point into the copied tree are re-linked to the
/// copies; references outside it are kept. Run-time state that is not a registered field is not copied, nor are
/// run-time listeners of callback lists. The copy is detached: it wakes when added to a scene.
/// A component type that cannot be created from the registry is skipped with an error logged.
[[nodiscard]] std::unique_ptr<SceneObject> CloneSceneObject(const SceneObject& source);

}  // namespace platform
