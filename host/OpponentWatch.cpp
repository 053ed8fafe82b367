/*
 * Turns what the AI racer, the player and the finish line report into event names for one
 * callback, through subscriptions made once in the constructor. The same handlers settle who
 * reached the line first and which way the player lost. Snapshot works by polling instead, reading
 * the AI racer's state at the moment of the call, and FormatOpponentFrame writes such a snapshot
 * as a JSON fragment.
 */
#include "host/OpponentWatch.h"

#include "host/TraceJson.h"
#include "platform/core/FindComponents.h"
#include "platform/physics/Rigidbody.h"
#include "racers/AIMovement.h"
#include "racers/AIPlayer.h"
#include "racers/Finish.h"
#include "racers/Player.h"

using namespace trace_json;

// Yields a bare "ai" member without enclosing braces, so the caller has to place it inside an
// object.
std::string FormatOpponentFrame(const OpponentFrame& f) {
    std::string out = "\"ai\":{\"mode\":\"" + f.mode + "\"";
    AppendKey(out, "pos");
    AppendVec3(out, f.position);
    AppendKey(out, "vel");
    AppendVec3(out, f.velocity);
    AppendHeld(out, f.carBody, f.tires, f.paramotor, f.saw);
    out += '}';
    return out;
}

OpponentWatch::OpponentWatch(platform::World& world, std::function<void(std::string)> onEvent) {
    // Shared, because several handlers outlive this constructor and call the same function.
    auto emit = std::make_shared<std::function<void(std::string)>>(std::move(onEvent));
    auto named = [emit](const AIReactionEvent& e) {
        std::string name(AIReactionName(e.reaction));
        if (const platform::SceneObject* cause = e.cause.Get()) name += ":" + cause->Name();
        if (*emit) (*emit)(std::move(name));
    };
    if (AIPlayer* ai = platform::FindComponent<AIPlayer>(world)) {
        ai_ = ai;
        name_ = ai->CurrentProperty().Name;
        subscriptions_.Add(ai->Reactions().Subscribe(named));
        if (AIMovement* movement = ai->Movement()) subscriptions_.Add(movement->BandCrossings().Subscribe(named));
    }
    if (Player* player = platform::FindComponent<Player>(world)) {
        subscriptions_.Add(player->Reactions().Subscribe([this](const PlayerReactionEvent& e) {
            // The two loss flags exclude each other: whichever is set first blocks the other.
            if (e.reaction == PlayerReaction::LostRace && !lostAtLine_) lostToObstacle_ = true;
        }));
    }
    if (Finish* finish = platform::FindComponent<Finish>(world)) {
        subscriptions_.Add(finish->Entries().Subscribe([this, emit](const FinishEntry& entry) {
            // Only the first entry counts, and it is stored before the loss test: AI then player
            // sets lostAtLine_, player then AI does not.
            if (first_ == FirstAtLine::Nobody) first_ = entry.playerCrew ? FirstAtLine::Player : FirstAtLine::Ai;
            if (entry.playerCrew && first_ == FirstAtLine::Ai && !lostToObstacle_) lostAtLine_ = true;
            if (*emit) (*emit)(entry.playerCrew ? "player-at-line" : "ai-at-line");
        }));
    }
}

// The handlers write to this object, so they must be detached before it goes.
OpponentWatch::~OpponentWatch() { subscriptions_.Dispose(); }

bool OpponentWatch::HasOpponent() const { return ai_.Get() != nullptr; }

std::optional<OpponentFrame> OpponentWatch::Snapshot() const {
    const AIPlayer* ai = ai_.Get();
    if (!ai) return std::nullopt;
    OpponentFrame f;
    f.position = ai->Owner().Position();
    if (const platform::Rigidbody* body = ai->Body()) f.velocity = body->Velocity();
    const AIMovement* movement = ai->Movement();
    // Without a movement component the mode falls back to "foot".
    f.mode = movement && movement->IsCarCompleted() ? "driving" : "foot";
    f.carBody = ai->CurrentCarBody() != nullptr;
    f.tires = ai->IsHaveTires();
    f.paramotor = ai->IsHaveParamotor();
    f.saw = ai->IsHaveSaw();
    return f;
}
