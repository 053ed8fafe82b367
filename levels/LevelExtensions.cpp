/*
 * Names level scenes, loads them next to the open ones and finds their environment root. Loading
 * hands the scene to the caller's callback, which can then build the scene's record with
 * GetNextLevelElements.
 */
#include "levels/LevelExtensions.h"

#include "levels/EnvironmentRoot.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace GameAssets::Scripts::Level {

std::string LevelExtensions::SceneNameOf(int sceneNumber) { return "Level" + std::to_string(sceneNumber); }

LevelElements LevelExtensions::GetNextLevelElements(platform::Scene& scene, int index) {
    // Stays null when no root object carries the component; the record is still made, just without
    // an environment.
    EnvironmentRoot* root = nullptr;
    for (const auto& object : scene.RootObjects())
        if ((root = object->GetComponent<EnvironmentRoot>())) break;
    return LevelElements(index, &scene, root);
}

void LevelExtensions::LoadLevelAsync(platform::content::SceneManager& scenes, int index,
                                     std::function<void(platform::Scene&)> onCompleted) {
    // Made once and captured by value, because the completion runs after this call has returned
    // and must look up the very name that was loaded.
    const std::string name = SceneNameOf(index);
    // The manager outlives every load it runs; the callback looks the scene up by the same name, as loaded.
    platform::content::SceneManager* manager = &scenes;
    scenes.LoadScene(name, platform::LoadSceneMode::Additive)
        ->OnCompleted(
            [manager, name, onCompleted = std::move(onCompleted)](const platform::content::SceneOperation& done) {
                // A failed load ends here, so a caller waiting for the callback hears nothing.
                if (!done.Succeeded()) return;
                if (platform::Scene* scene = manager->GetSceneByName(name)) onCompleted(*scene);
            });
}

}  // namespace GameAssets::Scripts::Level
