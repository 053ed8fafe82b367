#pragma once
#include "levels/Level.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace GameAssets::Scripts::Level {

/// Marks the environment of a level scene; it sits on one of the scene's root objects.
class EnvironmentRoot final : public platform::Component {
    RACER_OBJECT(EnvironmentRoot, platform::Component)

public:
    /// Receives the level asset when the level is made ready; it changes nothing.
    void Init(GameLevel* level) { initializedWith = level; }
    /// The level last handed to `Init`, for those who inspect the scene.
    [[nodiscard]] GameLevel* InitializedWith() const { return initializedWith.Get(); }

private:
    platform::Ref<GameLevel> initializedWith;
};

}  // namespace GameAssets::Scripts::Level
