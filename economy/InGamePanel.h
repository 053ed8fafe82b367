#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace ZentroGame::LevelSystem {
class GameLevelSystem;
}
class AIPlayer;
class Finish;
class Player;

namespace GameAssets::Scripts::UI {

/// The in-race HUD: the level number, the player's rank and a progress bar toward the finish line. It re-finds the
/// finish line and the player racer on every enable and refreshes rank and progress every frame, whatever the race
/// state.
class InGamePanel final : public platform::Component {
    RACER_OBJECT(InGamePanel, platform::Component)

public:
    /// Writes the level text and finds the first `Finish`, `Player` and `AIPlayer` in the loaded scenes.
    void OnEnable() override;
    /// Fills the progress bar and writes the rank text; skips what is missing.
    void Update() override;

    /// Share of the track behind the player: player z over finish z, clamped to [0, 1]; 0 when the finish is not
    /// ahead of z = 0, where the share means nothing.
    [[nodiscard]] static float ProgressOf(float playerZ, float finishZ);
    /// "Level {n}" for the display number `n` (1 for the first level).
    [[nodiscard]] static std::string LevelLabel(int levelNumber);
    /// `levelFormat` with "{n}" replaced by the display number `n`.
    [[nodiscard]] std::string FormattedLevel(int levelNumber) const;
    /// The progression's display counter + 1; without a progression, the build index of the loaded "Level{n}"
    /// scene, or 1 when none is loaded.
    [[nodiscard]] int CurrentLevelNumber() const;

    [[nodiscard]] Finish* FoundFinish() const { return finish.Get(); }
    [[nodiscard]] Player* FoundPlayer() const { return player.Get(); }
    [[nodiscard]] AIPlayer* FoundAIPlayer() const;
    /// "2nd" when the AI is strictly ahead (greater z), "1st" otherwise, a tie included.
    [[nodiscard]] static std::string RankOf(float playerZ, float aiZ);

private:
    platform::Ref<platform::Text> levelText;
    /// What the level text says; "{n}" becomes the level's display number.
    std::string levelFormat = "Level {n}";
    platform::Ref<platform::Text> rankText;
    platform::Ref<platform::Image> progressbar;
    platform::Ref<ZentroGame::LevelSystem::GameLevelSystem> gameLevelSystem;
    platform::Ref<Finish> finish;      // found at enable time, never authored
    platform::Ref<Player> player;      // found at enable time, never authored
    platform::Ref<AIPlayer> aiPlayer;  // found at enable time, never authored
};

}  // namespace GameAssets::Scripts::UI
