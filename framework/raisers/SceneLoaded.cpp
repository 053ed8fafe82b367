/*
 * Ties a scene-loaded subscription to the enabled period: enabling subscribes to the world's scene
 * manager and disabling disposes the subscription. In between, each notification passes a filter
 * on the load mode before it reaches the authored list.
 */
#include "framework/raisers/SceneLoaded.h"
#include "platform/reflect/TypeBuilder.h"

RACER_DEFINE_TYPE(ZentroFramework::EventRaisers::SceneEventRaisers::SceneLoaded, "SceneLoaded") {
    type.Field("onHappened", &SceneLoaded::onHappened);
    type.Operation("OnSceneLoaded", &SceneLoaded::OnSceneLoaded);
}

namespace ZentroFramework::EventRaisers::SceneEventRaisers {

void SceneLoaded::OnEnable() {
    auto* manager = GetWorld().Service<platform::content::SceneManager>();
    if (!manager) return;
    // The handler captures a bare `this`, so OnDisable has to end the subscription before the
    // component goes away.
    listening_ = manager->AddSceneLoadedListener(
        [this](platform::Scene& scene, platform::LoadSceneMode mode) { OnSceneLoaded(scene, mode); });
}

void SceneLoaded::OnDisable() { listening_.Dispose(); }

void SceneLoaded::OnSceneLoaded(const platform::Scene& scene, platform::LoadSceneMode mode) {
    if (mode == platform::LoadSceneMode::Additive) onHappened.Invoke(scene, mode);
}

}  // namespace ZentroFramework::EventRaisers::SceneEventRaisers
