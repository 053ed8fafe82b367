/*
 * Defines the reflected types of the two level assets and copies control points between a level
 * asset and the track spline in the loaded scenes. Saving and loading share one lookup and both
 * use world space, so the points keep their place even if the spline's object has moved in
 * between.
 */
#include "levels/Level.h"
#include "platform/reflect/TypeBuilder.h"

#include "platform/core/FindComponents.h"
#include "platform/spline/SplinePath.h"

RACER_DEFINE_TYPE(ZentroFramework::Game::LevelSystem::Level, "Level") {
    type.Field("sceneNameToLoad", &Level::sceneNameToLoad);
}

RACER_DEFINE_TYPE(GameAssets::Scripts::Level::GameLevel, "GameLevel") {
    type.Field("splinePoints", &GameLevel::splinePoints);
    type.Operation("SavePoints", &GameLevel::SavePoints);
    type.Operation("LoadPoints", &GameLevel::LoadPoints);
}

namespace GameAssets::Scripts::Level {

namespace {

platform::SplinePath* FirstActiveTrackSpline(const platform::World* world) {
    // An asset without a world gets null here, which both callers report as false.
    return world ? platform::FindComponent<platform::SplinePath>(*world) : nullptr;
}

}  // namespace

bool GameLevel::SavePoints() {
    platform::SplinePath* spline = FirstActiveTrackSpline(GetWorld());
    if (!spline) return false;
    splinePoints = spline->GetPoints(platform::SplinePath::Space::World);
    return true;
}

bool GameLevel::LoadPoints() {
    platform::SplinePath* spline = FirstActiveTrackSpline(GetWorld());
    if (!spline) return false;
    // The saved points are handed over as they are, even when none were ever saved.
    spline->SetPoints(splinePoints, platform::SplinePath::Space::World);
    return true;
}

}  // namespace GameAssets::Scripts::Level
