#include "levels/SplinePointSetter.h"
#include "platform/reflect/TypeBuilder.h"

RACER_DEFINE_TYPE(SplinePointSetter, "SplinePointSetter") {
    type.Field("trackSpline", &SplinePointSetter::trackSpline).Required();
    type.Field("gameLevelSystem", &SplinePointSetter::gameLevelSystem).Required();
}

void SplinePointSetter::OnEnable() {
    if (!gameLevelSystem) return;
    gameLevel = dynamic_cast<GameAssets::Scripts::Level::GameLevel*>(gameLevelSystem->Current());
    // An empty point list would leave the racers without a track: keep the authored one instead.
    if (!gameLevel || !trackSpline || gameLevel->SplinePoints().empty()) return;
    trackSpline->SetPoints(gameLevel->SplinePoints(), platform::SplinePath::Space::World);
}
