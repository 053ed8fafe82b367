#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/events/GameEventBase.h"
#include "levels/Level.h"
#include "levels/LevelElements.h"
#include "levels/LevelSystem.h"
#include "platform/core/DataAsset.h"

namespace GameAssets::Scripts::Level {

/// Loads the level scene of the progression's current position next to the main scene "Game", by number
/// ("Level{global index + 1}", "Level1" beyond the build's list), and raises `onNextLevelLoaded` when it is ready:
/// within `LoadFirstLevel` when the scene is open already, else when the additive load completes. Level changes go
/// through the progression and a single-mode reload of "Game", whose wiring calls `LoadFirstLevel` again.
class LevelLoader final : public platform::DataAsset {
    RACER_OBJECT(LevelLoader, platform::DataAsset)

public:
    static constexpr const char* kMainSceneName = "Game";

    /// Makes the level scene of the current position ready; without a scene manager only an open scene can be.
    void LoadFirstLevel();
    /// The progression one level forward, then the main scene reloaded.
    void LoadNextLevel();
    /// The progression one level back, then the main scene reloaded.
    void LoadPreviousLevel();
    /// The main scene reloaded; the position stays.
    void RestartLevel();
    /// Replaces every open scene with the build's scene `name` (e.g. "FreeRoam", or "Game" to come back); a name
    /// the build does not list is logged and changes nothing.
    void LoadSceneNamed(const std::string& name);

    [[nodiscard]] GameLevel* CurrentLevel() const { return currentLevel.Get(); }
    [[nodiscard]] const std::optional<LevelElements>& CurrentLevelElements() const { return currentLevelElements; }
    [[nodiscard]] ZentroGame::LevelSystem::LevelSystem* GetLevelSystem() const { return levelSystem.Get(); }
    /// The scene number a global level index loads from a build listing `buildScenes`: its own "Level{n}" when
    /// listed, else 1. Scenes that are not levels (e.g. "FreeRoam") may sit anywhere in the list.
    [[nodiscard]] static int SceneNumberFor(int globalLevelIndex, const std::vector<std::string>& buildScenes);

private:
    void Load();
    void RaiseNextLevelLoaded();
    void LoadLevelAsync(int index, std::function<void(LevelElements)> onCompleted);

    platform::Ref<ZentroGame::LevelSystem::LevelSystem> levelSystem;
    platform::Ref<ZentroFramework::Events::GameEventBase<>> onNextLevelLoaded;
    platform::Ref<platform::DataAsset> zoning;  // handed on to the scenes' wiring; the loader never reads it
    std::optional<LevelElements> currentLevelElements;
    platform::Ref<GameLevel> currentLevel;
};

}  // namespace GameAssets::Scripts::Level
