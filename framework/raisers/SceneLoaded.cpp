#include "framework/raisers/SceneLoaded.h"
#include "platform/reflect/TypeBuilder.h"

RACER_DEFINE_TYPE(ZentroFramework::EventRaisers::SceneEventRaisers::SceneLoaded, "SceneLoaded") {
    type.Field("onHappened", &SceneLoaded::onHappened);
    type.Operation("OnSceneLoaded", &SceneLoaded::OnSceneLoaded);
}

namespace ZentroFramework::EventRaisers::SceneEventRaisers {

void SceneLoaded::OnEnable() {
    manager_ = GetWorld().Service<platform::content::SceneManager>();
    if (!manager_) return;
    listenerId_ = manager_->AddSceneLoadedListener(
        [this](platform::Scene& scene, platform::LoadSceneMode mode) { OnSceneLoaded(scene, mode); });
}

void SceneLoaded::OnDisable() {
    // The manager may have gone before this scene; only the one still registered is told.
    if (manager_ && listenerId_ && GetWorld().Service<platform::content::SceneManager>() == manager_)
        manager_->RemoveSceneLoadedListener(listenerId_);
    manager_ = nullptr;
    listenerId_ = 0;
}

void SceneLoaded::OnSceneLoaded(const platform::Scene& scene, platform::LoadSceneMode mode) {
    if (mode == platform::LoadSceneMode::Additive) onHappened.Invoke(scene, mode);
}

}  // namespace ZentroFramework::EventRaisers::SceneEventRaisers
