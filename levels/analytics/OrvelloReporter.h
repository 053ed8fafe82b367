#pragma once
#include <string>

#include "platform/core/DataAsset.h"

namespace Framework::Game::Currency {
class Currency;
}
namespace ZentroGame::LevelSystem {
class LevelSystem;
}

/// Reports level starts and results to the publisher's analytics SDK (the run's AnalyticsService): the level is
/// named by the progression's display counter, the score is the wallet's balance, both read at the call. The
/// scene's wiring calls it; without an SDK in the run, or without its references, a report is skipped.
class OrvelloReporter final : public platform::DataAsset {
    RACER_OBJECT(OrvelloReporter, platform::DataAsset)

public:
    void OnGameStart();
    void OnGameWon();
    void OnGameLost();

    /// "Level" followed by the decimal virtual level, sign included: Level0, Level12, Level-1.
    [[nodiscard]] static std::string LevelName(int virtualLevel);

private:
    void ReportFinished(bool completed);

    platform::Ref<Framework::Game::Currency::Currency> currency;
    platform::Ref<ZentroGame::LevelSystem::LevelSystem> levels;
};
