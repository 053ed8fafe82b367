#pragma once
#include "framework/events/TypedGameEvents.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace GameAssets::Scripts::UI {

/// The tutorial overlay: once `onFirstTutorialShowed` has been raised since the panel woke, every race start shows
/// `content` for `skipTutorialDuration` seconds. Its subscriptions and timer end with its scene object.
class TutorialPanel final : public platform::Component {
    RACER_OBJECT(TutorialPanel, platform::Component)

public:
    void Awake() override;

    [[nodiscard]] bool ThisTutorialLevel() const { return thisTutorialLevel; }

private:
    void OnGameStart();
    void SetContentVisible(bool visible);

    float skipTutorialDuration = 1.0f;
    platform::Ref<platform::SceneObject> content;
    platform::Ref<ZentroFramework::Events::GameEventBase<>> onGameStart;
    platform::Ref<ZentroFramework::Events::GameEventBase<>> onFirstTutorialShowed;
    bool thisTutorialLevel = false;
};

}  // namespace GameAssets::Scripts::UI
