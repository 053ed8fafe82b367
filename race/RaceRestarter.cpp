/*
 * Restarts the race in two stages: the main scene replaces everything loaded, and its completion
 * callback brings the level scenes back.
 */
#include "race/RaceRestarter.h"
#include "platform/reflect/TypeBuilder.h"

#include <string>
#include <vector>

#include "platform/content/SceneManager.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/log/Logger.h"

RACER_DEFINE_TYPE(RaceRestarter, "RaceRestarter") { type.Operation("RestartRace", &RaceRestarter::RestartRace); }

void RaceRestarter::RestartRace() {
    auto* manager = GetWorld().Service<platform::content::SceneManager>();
    if (!manager) {
        platform::Logger::Instance().Error("RaceRestarter: no scene manager, the race cannot restart", this);
        return;
    }
    // Names are copied before the load because it destroys the scenes they come from. Scenes with
    // a negative build index are left out.
    std::vector<std::string> levelScenes;
    for (const platform::Scene* scene : GetWorld().Scenes())
        if (scene->BuildIndex() >= 0 && scene->Name() != kMainSceneName) levelScenes.push_back(scene->Name());
    // The callback outlives this component: the single load destroys it, so it captures only the manager.
    manager->LoadScene(kMainSceneName, platform::LoadSceneMode::Single)
        ->OnCompleted([manager, levelScenes](const platform::content::SceneOperation& done) {
            // If the main scene fails to load, no level scene is requested.
            if (!done.Succeeded()) return;
            for (const auto& name : levelScenes) manager->LoadScene(name, platform::LoadSceneMode::Additive);
        });
}
