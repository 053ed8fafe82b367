#pragma once
#include <string>
#include <vector>

#include "framework/events/GameEventBase.h"
#include "platform/core/Component.h"
#include "platform/ui/Text.h"

/// While enabled, answers each raise of `gameEvent` by showing one of `randomTexts`, picked uniformly from the
/// world's generator, on whichever of its two labels is set. With `raiseOnce` only the first raise counts and the
/// object is destroyed after it. An empty `randomTexts` shows nothing.
class RandomTextEventRaiser : public platform::Component {
    RACER_OBJECT(RandomTextEventRaiser, platform::Component)

public:
    RandomTextEventRaiser();
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// Picks a text and shows it; with `raiseOnce` stops listening and destroys the object.
    void OnEventRaised();
    /// Counts down by one on every raise; read by no one.
    [[nodiscard]] int EventRepeatCount() const { return eventRepeatCount; }

private:
    void StopListening();

    std::vector<std::string> randomTexts;
    platform::Ref<platform::Text> textMeshField;
    platform::Ref<platform::Text> uiTextField;
    bool raiseOnce = false;
    platform::Ref<ZentroFramework::Events::GameEvent> gameEvent;
    int eventRepeatCount = 0;

    ZentroFramework::Events::GameEventBase<>::Action onRaised_;
    /// The listening of the current enabled period.
    platform::rx::Subscription listening_;
};
