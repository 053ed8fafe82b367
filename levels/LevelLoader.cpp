/*
 * Brings up the level scene for the progression's current position and announces it.
 * LoadFirstLevel either takes a scene that is already open or starts an additive load; both paths
 * store the level's elements first and then meet in RaiseNextLevelLoaded. Changing level does not
 * load a level scene directly: the progression moves, the main scene is reloaded, and the next
 * LoadFirstLevel reads the new position.
 */
#include "levels/LevelLoader.h"
#include "platform/reflect/TypeBuilder.h"

#include <algorithm>
#include <memory>

#include "levels/EnvironmentRoot.h"
#include "levels/LevelExtensions.h"
#include "platform/content/SceneManager.h"
#include "platform/core/World.h"
#include "platform/log/Logger.h"

RACER_DEFINE_TYPE(GameAssets::Scripts::Level::LevelLoader, "LevelLoader") {
    type.Field("levelSystem", &LevelLoader::levelSystem).Required();
    type.Field("onNextLevelLoaded", &LevelLoader::onNextLevelLoaded);
    type.Field("zoning", &LevelLoader::zoning);
    type.Operation("LoadFirstLevel", &LevelLoader::LoadFirstLevel);
    type.Operation("LoadNextLevel", &LevelLoader::LoadNextLevel);
    type.Operation("LoadPreviousLevel", &LevelLoader::LoadPreviousLevel);
    type.Operation("RestartLevel", &LevelLoader::RestartLevel);
    type.Operation("LoadSceneNamed", &LevelLoader::LoadSceneNamed);
}

namespace GameAssets::Scripts::Level {

namespace {

// Null both without a world and without a registered manager; each caller logs its own error for
// that.
platform::content::SceneManager* ScenesOf(const platform::World* world) {
    return world ? world->Service<platform::content::SceneManager>() : nullptr;
}

}  // namespace

int LevelLoader::SceneNumberFor(int globalLevelIndex, const std::vector<std::string>& buildScenes) {
    // Positions count from 0 and scene names from 1: index 4 looks for "Level5" and gives 5 when
    // the build lists it, else 1.
    const std::string name = LevelExtensions::SceneNameOf(globalLevelIndex + 1);
    const bool listed = std::find(buildScenes.begin(), buildScenes.end(), name) != buildScenes.end();
    return listed ? globalLevelIndex + 1 : 1;
}

void LevelLoader::LoadFirstLevel() {
    if (!levelSystem || !GetWorld()) return;
    const int index = levelSystem->CurrentLevelIndex();
    // An open scene is used as it is, and the event is raised before this call returns, so
    // listeners must be subscribed beforehand.
    if (platform::Scene* open = GetWorld()->FindScene(LevelExtensions::SceneNameOf(index + 1))) {
        currentLevelElements = LevelExtensions::GetNextLevelElements(*open, index);
        RaiseNextLevelLoaded();
        return;
    }
    // The asset outlives the scenes: the completion runs after this call returns, on a later frame.
    LoadLevelAsync(index + 1, [this](LevelElements elements) {
        currentLevelElements = std::move(elements);
        RaiseNextLevelLoaded();
    });
}

// Takes a scene number counted from 1. Without a scene manager, or when the load fails,
// onCompleted is not called and the level event is not raised.
void LevelLoader::LoadLevelAsync(int index, std::function<void(LevelElements)> onCompleted) {
    platform::content::SceneManager* scenes = ScenesOf(GetWorld());
    if (!scenes) {
        platform::Logger::Instance().Error(
            "LevelLoader: no scene manager, level " + std::to_string(index) + " cannot be loaded", this);
        return;
    }
    std::vector<std::string> buildScenes;
    for (int i = 0; i < scenes->SceneCountInBuildSettings(); ++i) buildScenes.push_back(scenes->SceneNameAt(i));
    // Back to a position counted from 0, as SceneNumberFor expects: with scenes up to "Level6",
    // index 7 becomes position 6, "Level7" is not listed, and n is 1.
    const int n = SceneNumberFor(index - 1, buildScenes);
    // The fallback to 1 can pick a scene that is already open. Its unload is requested first,
    // since the completion finds the loaded scene by name and two of the same name could not be
    // told apart.
    if (scenes->IsSceneLoaded(LevelExtensions::SceneNameOf(n))) (void)scenes->UnloadSceneAsync(n);
    LevelExtensions::LoadLevelAsync(*scenes, n, [n, onCompleted = std::move(onCompleted)](platform::Scene& scene) {
        onCompleted(LevelExtensions::GetNextLevelElements(scene, n));
    });
}

void LevelLoader::RaiseNextLevelLoaded() {
    // Null when the progression's current level is not a GameLevel; the environment root is then
    // initialised with null and the event is still raised.
    currentLevel = levelSystem ? dynamic_cast<GameLevel*>(levelSystem->Current()) : nullptr;
    // The environment gets its level before the event goes out, so listeners find it initialised.
    if (currentLevelElements)
        if (EnvironmentRoot* root = currentLevelElements->GetEnvironmentRoot()) root->Init(currentLevel.Get());
    if (onNextLevelLoaded) onNextLevelLoaded->Raise();
}

// Single mode replaces the open scenes, the level scene among them, which is why the level has to
// be brought up again afterwards.
void LevelLoader::Load() {
    platform::content::SceneManager* scenes = ScenesOf(GetWorld());
    if (!scenes) {
        platform::Logger::Instance().Error("LevelLoader: no scene manager, the main scene cannot be reloaded", this);
        return;
    }
    (void)scenes->LoadScene(kMainSceneName, platform::LoadSceneMode::Single);
}

void LevelLoader::LoadNextLevel() {
    // The position moves before the reload, so that the reloaded scene reads the new one. Without
    // a level system this is a plain restart; without a scene manager the position has moved
    // although nothing reloads.
    if (levelSystem) levelSystem->ProceedToNextLevel();
    Load();
}

void LevelLoader::LoadPreviousLevel() {
    if (levelSystem) levelSystem->ProceedToPreviousLevel();
    Load();
}

void LevelLoader::RestartLevel() { Load(); }

void LevelLoader::LoadSceneNamed(const std::string& name) {
    platform::content::SceneManager* scenes = ScenesOf(GetWorld());
    if (!scenes) {
        platform::Logger::Instance().Error("LevelLoader: no scene manager, scene \"" + name + "\" cannot be loaded",
                                           this);
        return;
    }
    // An unlisted name fails inside the manager, which reports it; the open scenes stay.
    (void)scenes->LoadScene(name, platform::LoadSceneMode::Single);
}

}  // namespace GameAssets::Scripts::Level
