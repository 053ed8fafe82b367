#pragma once
#include <vector>

#include "framework/events/GameEventBase.h"
#include "platform/core/Component.h"
#include "platform/reactive/Subject.h"
#include "racers/AIReaction.h"
#include "racers/Property.h"

namespace platform {
class Collider;
class Image;
class Rigidbody;
class Text;
}  // namespace platform
class AIMovement;
class CarBody;
class Character;
class CharacterAnimationHandler;
class CharacterContainer;

/// The opponent's racer: the player's pickup rules and loss priority, driving its own movement. An obstacle never
/// makes it lose (empty-handed it runs on), its hits raise no event, it turns kinematic at once when the race ends
/// and never dances. It shows a name and flag drawn from `properties` at every enabling, and gets a fresh car body
/// (and a tire) spawned just ahead when the distance band pulls it forward.
class AIPlayer : public platform::Component {
    RACER_OBJECT(AIPlayer, platform::Component)

public:
    /// How far ahead of the AI a fake car body (and tire) appears.
    static constexpr float kFakeBodyAhead = 2;

    /// Makes the body kinematic on every race end (for the object's lifetime) and draws the identity anew.
    void OnEnable() override;
    /// Shows the dust effect exactly while a held car body is grounded and has tires.
    void Update() override;
    /// The player's trigger dispatch: car body, tire, obstacle, paramotor, saw, each on the state the previous left.
    void OnTriggerEnter(platform::Collider& other) override;

    /// Takes the car body on `other`'s object; completes the car when a tire is carried.
    void OnTriggerCarBody(platform::Collider& other);
    /// Removes the tire pickup; completes the car when a body is held, otherwise carries the tire.
    void OnTriggerTire(platform::Collider& other);
    /// Loses the best thing held (nothing happens empty-handed) and knocks the obstacle away; raises no event.
    void OnTriggerObstacle(platform::Collider& other);
    /// Mounts the paramotor on `other`'s object onto the car body's paramotor mount.
    void OnTriggerParamotor(platform::Collider& other);
    /// Mounts the saw on `other`'s object onto the car body's saw mount.
    void OnTriggerSaw(platform::Collider& other);

    /// One entry of `properties` drawn uniformly from the world's generator; null when the list is empty.
    [[nodiscard]] const Property* GetProperty();
    /// Without a held car body: copies `carBodyPrefab` 2 units ahead and, without tires, `collectableTirePrefab` at
    /// the same point. Holding a car body it does nothing.
    void SpawnFakeBody();

    /// The car body the crew holds, or null.
    [[nodiscard]] CarBody* CurrentCarBody() const;
    [[nodiscard]] bool IsHaveTires() const { return isHaveTires; }
    [[nodiscard]] bool IsHaveParamotor() const { return isHaveParamotor; }
    [[nodiscard]] bool IsHaveSaw() const { return isHaveSaw; }
    [[nodiscard]] platform::Rigidbody* Body() const;
    [[nodiscard]] AIMovement* Movement() const;
    [[nodiscard]] platform::SceneObject* DustFX() const { return dustFX; }
    /// The identity drawn at the last enabling; empty name and flag when the list is empty.
    [[nodiscard]] const Property& CurrentProperty() const { return current_; }
    [[nodiscard]] const std::vector<Property>& Properties() const { return properties; }
    /// Every pickup, loss, harmless hit and fake body as it happens; run-time only, never authored.
    [[nodiscard]] platform::rx::Observable<AIReactionEvent> Reactions() const { return reactions_.AsObservable(); }

private:
    void CompleteCar(bool tireFromHands, const platform::SceneObject& cause);
    void LoseBestThing(const platform::SceneObject& cause);
    void ShowProperty(const Property& property);
    void Report(AIReaction reaction, const platform::SceneObject* cause) const {
        reactions_.OnNext({reaction, platform::Ref<platform::SceneObject>(cause)});
    }

    platform::Ref<platform::SceneObject> carBodyRoot;
    platform::Ref<CharacterAnimationHandler> characterAnimationHandler;
    platform::Ref<Character> frontCharacter;
    platform::Ref<Character> backCharacter;
    platform::Ref<CharacterContainer> characterContainer;
    platform::Ref<AIMovement> aiMovement;
    platform::Ref<ZentroFramework::Events::GameEvent> onGameEnded;
    platform::Ref<platform::Rigidbody> rigidbody;
    platform::Ref<platform::SceneObject> dustFX;
    platform::Ref<platform::SceneObject> carBodyPrefab;
    platform::Ref<platform::SceneObject> collectableTirePrefab;
    std::vector<Property> properties;
    platform::Ref<platform::Text> nameText;
    platform::Ref<platform::Image> flag;
    platform::Ref<CarBody> currentCarBody;
    bool isHaveTires = false;
    bool isHaveParamotor = false;
    bool isHaveSaw = false;

    Property current_;
    platform::rx::Subject<AIReactionEvent> reactions_;
};
