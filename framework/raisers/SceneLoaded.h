#pragma once
#include "framework/raisers/EventRaiser.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Scene.h"
#include "platform/reflect/CallbackList.h"

namespace ZentroFramework::EventRaisers::SceneEventRaisers {

/// While enabled, invokes `onHappened` with the scene and the mode each time a scene finishes loading additively;
/// single-mode loads invoke nothing. Listens to the world's SceneManager service (none: nothing happens).
class SceneLoaded : public EventRaiser {
    RACER_OBJECT(SceneLoaded, EventRaiser)

public:
    using Event = platform::CallbackList<const platform::Scene&, platform::LoadSceneMode>;

    void OnEnable() override;
    void OnDisable() override;
    /// The handler registered with the scene-loaded notification.
    void OnSceneLoaded(const platform::Scene& scene, platform::LoadSceneMode mode);
    [[nodiscard]] Event& OnHappened() { return onHappened; }

private:
    Event onHappened;
    /// The scene-loaded listening of the current enabled period; it outlives a manager that goes first harmlessly.
    platform::rx::Subscription listening_;
};

}  // namespace ZentroFramework::EventRaisers::SceneEventRaisers
