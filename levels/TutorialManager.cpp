/*
 * Matches a list of tutorials against the level system's global index and fires the callbacks of
 * those not yet marked as played. The played mark lives in the settings store under a key built
 * from the tutorial's name, so renaming a tutorial makes it play again. Resetting deletes those
 * keys and leaves the list itself alone.
 */
#include "levels/TutorialManager.h"

#include "levels/LevelSystem.h"
#include "platform/core/World.h"
#include "platform/reflect/TypeBuilder.h"

RACER_DEFINE_TYPE(ZentroFramework::Game::Level::TutorialData, "TutorialData") {
    type.Field("level", &TutorialData::level);
    type.Field("tutorialName", &TutorialData::tutorialName);
    type.Field("onTutorialShowed", &TutorialData::onTutorialShowed);
}

RACER_DEFINE_TYPE(ZentroFramework::Game::Level::TutorialManager, "TutorialManager") {
    type.Field("levelSystem", &TutorialManager::levelSystem);
    type.Field("tutorialData", &TutorialManager::tutorialData);
    type.Operation("Show", &TutorialManager::Show);
    type.Operation("ResetTutorials", &TutorialManager::ResetTutorials);
}

namespace ZentroFramework::Game::Level {

void TutorialData::Show(platform::SettingsStore* store) {
    // Entries with the same name share this key, so once the first has played and been stored, the
    // next stays silent.
    const std::string key = TutorialName();
    if (store && store->GetInt(key, 0) == 1) return;
    onTutorialShowed.Invoke();
    if (store) store->SetInt(key, 1);
}

int TutorialManager::CurrentLevelIndex() const {
    const ZentroGame::LevelSystem::LevelSystem* levels = levelSystem.Get();
    return levels ? levels->CurrentLevelIndex() : -1;
}

void TutorialManager::Show() {
    // Read once before any callback runs, so a callback that moves the level does not change which
    // tutorials this pass plays.
    const int current = CurrentLevelIndex();
    platform::SettingsStore* store = GetWorld() ? GetWorld()->Service<platform::SettingsStore>() : nullptr;
    // A callback may reach back into the list; index it rather than hold an iterator.
    for (size_t i = 0; i < tutorialData.size(); ++i)
        if (tutorialData[i].level == current) tutorialData[i].Show(store);
}

void TutorialManager::ResetTutorials() {
    platform::SettingsStore* store = GetWorld() ? GetWorld()->Service<platform::SettingsStore>() : nullptr;
    if (!store) return;
    for (const TutorialData& t : tutorialData) store->DeleteKey(t.TutorialName());
}

}  // namespace ZentroFramework::Game::Level
