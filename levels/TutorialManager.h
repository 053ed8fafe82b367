#pragma once
#include <string>
#include <vector>

#include "platform/core/DataAsset.h"
#include "platform/reflect/CallbackList.h"
#include "platform/settings/SettingsStore.h"

namespace ZentroGame::LevelSystem {
class LevelSystem;
}

namespace ZentroFramework::Game::Level {

/// One tutorial: played at most once, on one global level index, remembered in the settings store under
/// "tutorial_" + its name (1 once played; any other value counts as not played).
struct TutorialData {
    RACER_STRUCT(TutorialData)
    int level = 0;
    std::string tutorialName;
    platform::CallbackList<> onTutorialShowed;

    [[nodiscard]] int Level() const { return level; }
    /// The settings key: "tutorial_" followed by the name.
    [[nodiscard]] std::string TutorialName() const { return "tutorial_" + tutorialName; }
    /// Plays it unless its key holds 1; the callbacks run before the key is written. Without a store it plays.
    void Show(platform::SettingsStore* store);
};

/// The tutorial list: plays the not-yet-played tutorials of the current level and forgets them all on request.
/// The current level is the level system's global index, whatever its scene is called; without one nothing plays.
class TutorialManager final : public platform::DataAsset {
    RACER_OBJECT(TutorialManager, platform::DataAsset)

public:
    /// Plays, in list order, every tutorial of the current level whose key does not hold 1.
    void Show();
    /// Deletes every listed tutorial's key; keys of tutorials no longer listed stay.
    void ResetTutorials();
    /// The level system's 0-based global level index, or -1 when `levelSystem` is not set.
    [[nodiscard]] virtual int CurrentLevelIndex() const;

    [[nodiscard]] std::vector<TutorialData>& Tutorials() { return tutorialData; }

private:
    platform::Ref<ZentroGame::LevelSystem::LevelSystem> levelSystem;
    std::vector<TutorialData> tutorialData;
};

}  // namespace ZentroFramework::Game::Level
