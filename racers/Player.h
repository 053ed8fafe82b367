#pragma once
#include "framework/events/GameEventBase.h"
#include "platform/reactive/Subject.h"
#include "racers/PickupRacer.h"
#include "racers/PlayerReaction.h"

namespace ZentroGame {
class GameManager;
}
class PlayerMovement;

/// The player's racer: the shared pickup rules; an obstacle that finds nothing left to take loses the race. Each
/// pickup raises `onPlayerPickedUp` and each obstacle hit `onPlayerTriggeredObstacle`. No reaction looks at the race
/// state.
class Player : public PickupRacer {
    RACER_OBJECT(Player, PickupRacer)

public:
    /// Seconds between the win and the racer stopping to dance.
    static constexpr float kWinDanceDelay = 0.5f;
    /// Layers whose contacts with each other (and within the first) the racer switches off.
    static constexpr int kPlayerRacerLayer = 6;
    static constexpr int kAiRacerLayer = 7;

    /// Subscribes to the win (delayed) and loss for the object's lifetime and switches off the racers' layer contacts.
    void OnEnable() override;
    /// Shows the dust effect exactly while a held car body is grounded and has tires.
    void Update() override;

    /// Loses the best thing held (or the race), knocks the obstacle away and raises `onPlayerTriggeredObstacle`.
    void OnTriggerObstacle(platform::Collider& other) override;

    [[nodiscard]] PlayerMovement* Movement() const;
    /// The race state it reports an obstacle loss to.
    [[nodiscard]] ZentroGame::GameManager* GetGameManager() const;
    /// Every pickup and loss as it happens, for tools and feedback; run-time only, never authored.
    [[nodiscard]] platform::rx::Observable<PlayerReactionEvent> Reactions() const { return reactions_.AsObservable(); }

protected:
    [[nodiscard]] RacerMovement* CrewMovement() const override;
    void OnCrewChange(CrewChange change, const platform::SceneObject& cause) override;

private:
    /// Ends the race lost: the follower stops, the crew dies and the body freezes.
    void LoseRace(const platform::SceneObject& cause);
    void MakeKinematic();
    void Report(PlayerReaction reaction, const platform::SceneObject& cause) const {
        reactions_.OnNext({reaction, platform::Ref<platform::SceneObject>(&cause)});
    }

    platform::Ref<ZentroGame::GameManager> gameManager;
    platform::Ref<PlayerMovement> playerMovement;
    platform::Ref<ZentroFramework::Events::GameEvent> onGameWon;
    platform::Ref<ZentroFramework::Events::GameEvent> onGameLost;
    platform::Ref<ZentroFramework::Events::GameEvent> onPlayerTriggeredObstacle;
    platform::Ref<ZentroFramework::Events::GameEvent> onPlayerPickedUp;

    platform::rx::Subject<PlayerReactionEvent> reactions_;
};
