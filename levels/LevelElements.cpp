/*
 * Holds what was found in a level scene and checks that the scene is still loaded before handing
 * it out.
 */
#include "levels/LevelElements.h"

#include <algorithm>

#include "levels/EnvironmentRoot.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"

namespace GameAssets::Scripts::Level {

// The name is copied, so it stays readable after the scene has gone.
LevelElements::LevelElements(int index, platform::Scene* scene, EnvironmentRoot* environmentRoot)
    : scene_(scene),
      world_(scene ? &scene->GetWorld() : nullptr),
      sceneName_(scene ? scene->Name() : std::string()),
      environmentRoot_(environmentRoot),
      levelIndex_(index) {}

platform::Scene* LevelElements::Scene() const {
    if (!scene_ || !world_) return nullptr;
    const auto loaded = world_->Scenes();
    // Only compares addresses and never follows scene_, which may point to a scene already gone.
    return std::find(loaded.begin(), loaded.end(), scene_) != loaded.end() ? scene_ : nullptr;
}

}  // namespace GameAssets::Scripts::Level
