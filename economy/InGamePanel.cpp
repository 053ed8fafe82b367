/*
 * Feeds a race HUD from the z positions of the racers and the finish line. OnEnable writes the
 * level text once and looks up the three race objects; Update reads those references every frame
 * without searching again. Rank and progress come from RankOf and ProgressOf, static helpers that
 * take plain z values and touch no scene.
 */
#include "economy/InGamePanel.h"
#include "platform/reflect/TypeBuilder.h"

#include <vector>

#include "levels/LevelSystem.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "racers/AIPlayer.h"
#include "racers/Finish.h"
#include "racers/Player.h"

RACER_DEFINE_TYPE(GameAssets::Scripts::UI::InGamePanel, "InGamePanel") {
    type.Field("levelText", &InGamePanel::levelText);
    type.Field("levelFormat", &InGamePanel::levelFormat);
    type.Field("rankText", &InGamePanel::rankText);
    type.Field("progressbar", &InGamePanel::progressbar);
    type.Field("gameLevelSystem", &InGamePanel::gameLevelSystem);
}

namespace GameAssets::Scripts::UI {

namespace {

constexpr std::string_view kLevelScenePrefix = "Level";

// Returns the first match by scene order, then root order, then the order in which
// GetComponentsInChildren reports; null when no loaded scene has one.
template <typename T>
T* FindFirstInLoadedScenes(const platform::World& world) {
    for (const platform::Scene* scene : world.Scenes()) {
        for (const auto& root : scene->RootObjects()) {
            std::vector<T*> found;
            root->GetComponentsInChildren(found);
            if (!found.empty()) return found.front();
        }
    }
    return nullptr;
}

}  // namespace

float InGamePanel::ProgressOf(float playerZ, float finishZ) {
    // The negated comparison also catches a NaN finish, which `finishZ <= 0` would let through to
    // the division.
    if (!(finishZ > 0.0f)) return 0.0f;
    // Equals playerZ / finishZ: with the finish at 200 and the player at 50, 1 - 150 / 200 = 0.25.
    // The clamp below holds it at 0 behind the origin and at 1 past the line.
    const float progress = 1.0f - (finishZ - playerZ) / finishZ;
    return progress < 0.0f ? 0.0f : (progress > 1.0f ? 1.0f : progress);
}

AIPlayer* InGamePanel::FoundAIPlayer() const { return aiPlayer.Get(); }

std::string InGamePanel::RankOf(float playerZ, float aiZ) { return aiZ > playerZ ? "2nd" : "1st"; }

std::string InGamePanel::LevelLabel(int levelNumber) { return "Level " + std::to_string(levelNumber); }

std::string InGamePanel::FormattedLevel(int levelNumber) const {
    static constexpr std::string_view kPlaceholder = "{n}";
    std::string out = levelFormat;
    // Replaces the first placeholder only; a format without one is shown as it is.
    if (const size_t at = out.find(kPlaceholder); at != std::string::npos)
        out.replace(at, kPlaceholder.size(), std::to_string(levelNumber));
    return out;
}

int InGamePanel::CurrentLevelNumber() const {
    if (const auto* progression = gameLevelSystem.Get()) return progression->VirtualLevelIndexForUI() + 1;
    // A matching scene with build index 0 or less is passed over and the search goes on.
    for (const platform::Scene* scene : GetWorld().Scenes())
        if (scene->Name().starts_with(kLevelScenePrefix) && scene->BuildIndex() > 0) return scene->BuildIndex();
    return 1;
}

void InGamePanel::OnEnable() {
    if (auto* text = levelText.Get()) text->SetText(FormattedLevel(CurrentLevelNumber()));
    finish = FindFirstInLoadedScenes<Finish>(GetWorld());
    player = FindFirstInLoadedScenes<Player>(GetWorld());
    aiPlayer = FindFirstInLoadedScenes<AIPlayer>(GetWorld());
}

void InGamePanel::Update() {
    const Player* racer = player.Get();
    const AIPlayer* opponent = aiPlayer.Get();
    // Without an AI racer nobody can be ahead of the player.
    if (auto* text = rankText.Get())
        text->SetText(racer && opponent ? RankOf(racer->Owner().Position().z, opponent->Owner().Position().z) : "1st");
    auto* bar = progressbar.Get();
    const Finish* line = finish.Get();
    // The rank is already written at this point, so it shows even when the bar or the finish line
    // is missing.
    if (!bar || !line || !racer) return;
    bar->SetFillAmount(ProgressOf(racer->Owner().Position().z, line->Owner().Position().z));
}

}  // namespace GameAssets::Scripts::UI
