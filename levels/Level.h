#pragma once
#include <string>
#include <vector>

#include "platform/core/DataAsset.h"
#include "platform/spline/SplinePoint.h"

namespace ZentroFramework::Game::LevelSystem {

/// One level of the progression, as authored.
class Level : public platform::DataAsset {
    RACER_OBJECT(Level, platform::DataAsset)

public:
    /// The authored scene name; the scene loader names level scenes by number and does not read it.
    [[nodiscard]] virtual const std::string& SceneNameToLoad() const { return sceneNameToLoad; }

protected:
    std::string sceneNameToLoad;
};

}  // namespace ZentroFramework::Game::LevelSystem

namespace GameAssets::Scripts::Level {

/// A level of the game's progression with the saved control points of its track spline, in world space.
class GameLevel final : public ZentroFramework::Game::LevelSystem::Level {
    RACER_OBJECT(GameLevel, ZentroFramework::Game::LevelSystem::Level)

public:
    /// Copies the world-space control points of the first active track spline of the loaded scenes; false when
    /// no scene holds one (the saved points are then left as they were).
    bool SavePoints();
    /// Gives the first active track spline of the loaded scenes the saved points in world space; false when none.
    bool LoadPoints();
    [[nodiscard]] const std::vector<platform::SplinePoint>& SplinePoints() const { return splinePoints; }
    /// Authoring and tests: replaces the saved points without a scene.
    void SetSplinePoints(std::vector<platform::SplinePoint> points) { splinePoints = std::move(points); }

private:
    std::vector<platform::SplinePoint> splinePoints;
};

}  // namespace GameAssets::Scripts::Level
