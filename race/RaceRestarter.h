#pragma once
#include "platform/core/Component.h"

/// Starts a fresh race: reloads the main scene "Game" in single mode through the world's SceneManager, then loads
/// again, additively, every other build scene that was loaded (the level). Data assets keep their state.
class RaceRestarter final : public platform::Component {
    RACER_OBJECT(RaceRestarter, platform::Component)

public:
    /// The main scene's name in the build's scene list.
    static constexpr const char* kMainSceneName = "Game";

    /// Requests the reload; logs an error and does nothing without a SceneManager service.
    void RestartRace();
};
