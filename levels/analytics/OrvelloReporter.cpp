/*
 * Turns game start, win and loss into analytics events named after the level system's display
 * counter. The name is read at the moment of the call, so a result has to be reported before the
 * progression moves on, or it carries the next level's number. Without a world, analytics service
 * or needed asset, the report is dropped silently.
 */
#include "levels/analytics/OrvelloReporter.h"

#include "economy/Currency.h"
#include "levels/LevelSystem.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/core/World.h"
#include "platform/reflect/TypeBuilder.h"

RACER_DEFINE_TYPE(OrvelloReporter, "OrvelloReporter") {
    type.Field("currency", &OrvelloReporter::currency).Required();
    type.Field("levels", &OrvelloReporter::levels).Required();
    type.Operation("OnGameStart", &OrvelloReporter::OnGameStart);
    type.Operation("OnGameWon", &OrvelloReporter::OnGameWon);
    type.Operation("OnGameLost", &OrvelloReporter::OnGameLost);
}

namespace {

// Looked up anew for each report, so no pointer to the service is kept between calls.
platform::analytics::AnalyticsService* SdkOf(const platform::DataAsset& asset) {
    const platform::World* world = asset.GetWorld();
    return world ? world->Service<platform::analytics::AnalyticsService>() : nullptr;
}

}  // namespace

// A counter of 12 gives "Level12". Since the counter runs on after play wraps, a replayed level
// gets a new name.
std::string OrvelloReporter::LevelName(int virtualLevel) { return "Level" + std::to_string(virtualLevel); }

void OrvelloReporter::OnGameStart() {
    platform::analytics::AnalyticsService* sdk = SdkOf(*this);
    if (!sdk || !levels) return;
    // The SDK keeps the event for later sending; the reporter relies on no result.
    (void)sdk->GameStarted(LevelName(levels->VirtualLevelIndexForUI()));
}

void OrvelloReporter::OnGameWon() { ReportFinished(true); }

void OrvelloReporter::OnGameLost() { ReportFinished(false); }

void OrvelloReporter::ReportFinished(bool completed) {
    platform::analytics::AnalyticsService* sdk = SdkOf(*this);
    if (!sdk || !levels || !currency) return;
    // The score is the currency held when the game ends, for a loss as well as a win.
    const float score = static_cast<float>(currency->CurrentCurrency());
    (void)sdk->GameFinished(completed, score, LevelName(levels->VirtualLevelIndexForUI()), {});
}
