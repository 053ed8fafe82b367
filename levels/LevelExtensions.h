#pragma once
#include <functional>
#include <string>

#include "levels/LevelElements.h"

namespace platform {
class Scene;
namespace content {
class SceneManager;
}
}  // namespace platform

namespace GameAssets::Scripts::Level {

/// Scene-level steps of level loading: names by number, additive loads, the environment root of a scene.
struct LevelExtensions {
    /// "Level{n}" in plain decimal: scene number 1 is "Level1".
    [[nodiscard]] static std::string SceneNameOf(int sceneNumber);
    /// The record of a loaded level scene: the first root object carrying an `EnvironmentRoot` supplies it.
    [[nodiscard]] static LevelElements GetNextLevelElements(platform::Scene& scene, int index);
    /// Starts the additive load of level scene `index`; `onCompleted` gets the loaded scene on a later frame, and is
    /// not called when the load fails (the scene manager logs why).
    static void LoadLevelAsync(platform::content::SceneManager& scenes, int index,
                               std::function<void(platform::Scene&)> onCompleted);
};

}  // namespace GameAssets::Scripts::Level
