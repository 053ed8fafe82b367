#pragma once
#include <string>

#include "levels/EnvironmentRoot.h"
#include "platform/core/Object.h"

namespace platform {
class Scene;
class World;
}  // namespace platform

namespace GameAssets::Scripts::Level {

/// What was found in a level scene made ready: the scene, its environment root (or none) and the loader's number.
class LevelElements {
public:
    LevelElements(int index, platform::Scene* scene, EnvironmentRoot* environmentRoot);

    /// The level scene while it is still loaded; null once it has gone.
    [[nodiscard]] platform::Scene* Scene() const;
    [[nodiscard]] const std::string& SceneName() const { return sceneName_; }
    [[nodiscard]] EnvironmentRoot* GetEnvironmentRoot() const { return environmentRoot_.Get(); }
    [[nodiscard]] int LevelIndex() const { return levelIndex_; }

private:
    platform::Scene* scene_;
    const platform::World* world_;  // to tell whether the scene is still loaded
    std::string sceneName_;
    platform::Ref<EnvironmentRoot> environmentRoot_;
    int levelIndex_;
};

}  // namespace GameAssets::Scripts::Level
