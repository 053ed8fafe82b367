/*
 * Turns two race events into a loss message. Start calls Watch, which subscribes to the finish
 * line and the player as far as they exist; if either is missing, a per-frame subscription repeats
 * Watch until both flags are set and then disposes itself. The event callbacks choose the text
 * later: a late crossing gives LineReason, a LostRace reaction gives obstacleText.
 */
#include "economy/LossReasonLabel.h"
#include "platform/reflect/TypeBuilder.h"

#include "platform/core/FindComponents.h"
#include "platform/reactive/Streams.h"
#include "platform/ui/Text.h"
#include "racers/AIPlayer.h"
#include "racers/Finish.h"
#include "racers/Player.h"

RACER_DEFINE_TYPE(GameAssets::Scripts::UI::LossReasonLabel, "LossReasonLabel") {
    type.Field("text", &LossReasonLabel::text);
    type.Field("lineText", &LossReasonLabel::lineText);
    type.Field("obstacleText", &LossReasonLabel::obstacleText);
    type.Field("unnamedOpponent", &LossReasonLabel::unnamedOpponent);
}

namespace GameAssets::Scripts::UI {

void LossReasonLabel::Start() {
    Watch();
    if (watchesFinish_ && watchesPlayer_) return;
    // "Race again" reloads this scene first and the level after it: the racers arrive a frame or more later.
    platform::Ref<LossReasonLabel> self(this);
    waiting_ = platform::rx::EveryUpdate(GetWorld()).Subscribe([self](const int64_t&) {
        LossReasonLabel* label = self.Get();
        if (!label) return;
        label->Watch();
        if (label->watchesFinish_ && label->watchesPlayer_) label->waiting_.Dispose();
    });
    waiting_.AddTo(*this);
}

void LossReasonLabel::Watch() {
    // The callbacks hold a weak reference: the label may be freed before the racers.
    platform::Ref<LossReasonLabel> self(this);
    // The flag is tested before the search, so the repeated calls neither search again nor
    // subscribe twice to a finish line. The player below follows the same pattern.
    if (Finish* finish = watchesFinish_ ? nullptr : platform::FindComponent<Finish>(GetWorld())) {
        watchesFinish_ = true;
        finish->Entries()
            .Subscribe([self](const FinishEntry& entry) {
                LossReasonLabel* label = self.Get();
                // Both conditions are needed: the player's crew reaching an unmarked line leaves
                // the text alone, and so does an entry by another crew.
                if (label && entry.playerCrew && entry.lineWasMarked) label->Show(label->LineReason());
            })
            .AddTo(*this);
    }
    if (Player* player = watchesPlayer_ ? nullptr : platform::FindComponent<Player>(GetWorld())) {
        watchesPlayer_ = true;
        player->Reactions()
            .Subscribe([self](const PlayerReactionEvent& e) {
                LossReasonLabel* label = self.Get();
                if (label && e.reaction == PlayerReaction::LostRace) label->Show(label->obstacleText);
            })
            .AddTo(*this);
    }
}

std::string LossReasonLabel::LineReason() const {
    std::string name;
    // Looked up when the message is built, so it uses the name the opponent has at that moment. A
    // label without an owner skips the world and ends up with unnamedOpponent.
    if (const AIPlayer* ai = HasOwner() ? platform::FindComponent<AIPlayer>(GetWorld()) : nullptr)
        name = ai->CurrentProperty().Name;
    if (name.empty()) name = unnamedOpponent;
    static constexpr std::string_view kPlaceholder = "{opponent}";
    std::string out = lineText;
    // Only the first placeholder is replaced: with the name "Blue", "{opponent} got there first"
    // becomes "Blue got there first".
    if (const size_t at = out.find(kPlaceholder); at != std::string::npos) out.replace(at, kPlaceholder.size(), name);
    return out;
}

void LossReasonLabel::Show(const std::string& reason) {
    if (auto* label = text.Get()) label->SetText(reason);
}

}  // namespace GameAssets::Scripts::UI
