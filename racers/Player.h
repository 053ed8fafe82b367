#pragma once
#include "framework/events/GameEventBase.h"
#include "platform/core/Component.h"
#include "platform/reactive/Subject.h"
#include "racers/PlayerReaction.h"

namespace platform {
class Collider;
class Rigidbody;
}  // namespace platform
namespace ZentroGame {
class GameManager;
}
class CarBody;
class Character;
class CharacterAnimationHandler;
class CharacterContainer;
class PlayerMovement;

/// The player's racer: its pickup state (car body, tires, paramotor, saw) and its reactions to what its trigger
/// volume meets. An obstacle costs the best thing it has (saw, paramotor, the car's tires, the car body, a carried
/// tire); with nothing left the race is lost. No reaction looks at the race state.
class Player : public platform::Component {
    RACER_OBJECT(Player, platform::Component)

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
    /// The trigger dispatch: car body, tire, obstacle, paramotor, saw, each tested on the state the previous left.
    void OnTriggerEnter(platform::Collider& other) override;

    /// Takes the car body on `other`'s object; completes the car when a tire is carried.
    void OnTriggerCarBody(platform::Collider& other);
    /// Removes the tire pickup; completes the car when a body is held, otherwise carries the tire.
    void OnTriggerTire(platform::Collider& other);
    /// Loses the best thing held (or the race), knocks the obstacle away and raises `onPlayerTriggeredObstacle`.
    void OnTriggerObstacle(platform::Collider& other);
    /// Mounts the paramotor on `other`'s object onto the car body's paramotor mount.
    void OnTriggerParamotor(platform::Collider& other);
    /// Mounts the saw on `other`'s object onto the car body's saw mount.
    void OnTriggerSaw(platform::Collider& other);

    /// The car body the crew holds, or null.
    [[nodiscard]] CarBody* CurrentCarBody() const;
    [[nodiscard]] bool IsHaveTires() const { return isHaveTires; }
    [[nodiscard]] bool IsHaveParamotor() const { return isHaveParamotor; }
    [[nodiscard]] bool IsHaveSaw() const { return isHaveSaw; }
    [[nodiscard]] platform::Rigidbody* Body() const;
    [[nodiscard]] PlayerMovement* Movement() const;
    [[nodiscard]] platform::SceneObject* DustFX() const { return dustFX; }
    /// The race state it reports an obstacle loss to.
    [[nodiscard]] ZentroGame::GameManager* GetGameManager() const;
    /// Every pickup and loss as it happens, for tools and feedback; run-time only, never authored.
    [[nodiscard]] platform::rx::Observable<PlayerReactionEvent> Reactions() const { return reactions_.AsObservable(); }

private:
    /// Fits the tires, seats the crew and switches to driving; `tireFromHands` also hides the carried tire.
    void CompleteCar(bool tireFromHands, const platform::SceneObject& cause);
    void LoseBestThing(const platform::SceneObject& cause);
    void MakeKinematic();
    void Report(PlayerReaction reaction, const platform::SceneObject& cause) const {
        reactions_.OnNext({reaction, platform::Ref<platform::SceneObject>(&cause)});
    }

    platform::Ref<platform::SceneObject> carBodyRoot;
    platform::Ref<CharacterAnimationHandler> characterAnimationHandler;
    platform::Ref<Character> frontCharacter;
    platform::Ref<Character> backCharacter;
    platform::Ref<ZentroGame::GameManager> gameManager;
    platform::Ref<CharacterContainer> characterContainer;
    platform::Ref<PlayerMovement> playerMovement;
    platform::Ref<platform::Rigidbody> rigidbody;
    platform::Ref<ZentroFramework::Events::GameEvent> onGameWon;
    platform::Ref<ZentroFramework::Events::GameEvent> onGameLost;
    platform::Ref<platform::SceneObject> dustFX;
    platform::Ref<ZentroFramework::Events::GameEvent> onPlayerTriggeredObstacle;
    platform::Ref<CarBody> currentCarBody;
    bool isHaveTires = false;
    bool isHaveParamotor = false;
    bool isHaveSaw = false;

    platform::rx::Subject<PlayerReactionEvent> reactions_;
};
