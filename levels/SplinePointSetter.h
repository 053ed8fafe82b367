#pragma once
#include "levels/Level.h"
#include "levels/LevelSystem.h"
#include "platform/core/Component.h"
#include "platform/spline/SplinePath.h"

/// Gives the track spline the saved control points of the progression's current level each time it is enabled;
/// it does not follow later changes while it stays enabled. A current level without saved points leaves the
/// authored track as it is.
class SplinePointSetter final : public platform::Component {
    RACER_OBJECT(SplinePointSetter, platform::Component)

public:
    void OnEnable() override;
    [[nodiscard]] GameAssets::Scripts::Level::GameLevel* AppliedLevel() const { return gameLevel.Get(); }

private:
    platform::Ref<platform::SplinePath> trackSpline;
    platform::Ref<ZentroGame::LevelSystem::GameLevelSystem> gameLevelSystem;
    platform::Ref<GameAssets::Scripts::Level::GameLevel> gameLevel;
};
