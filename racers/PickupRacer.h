#pragma once
#include "platform/core/Component.h"
#include "racers/CrewChange.h"

namespace platform {
class Collider;
class Rigidbody;
}  // namespace platform
class CarBody;
class Character;
class CharacterAnimationHandler;
class CharacterContainer;
class RacerMovement;

/// What both racers share: the pickup state (car body, tires, paramotor, saw), the trigger dispatch that takes
/// pickups, and the order in which an obstacle costs the best thing held (saw, paramotor, the car's tires, the car
/// body, a carried tire). What an obstacle does beyond that, and how a change is told, is each racer's own.
class PickupRacer : public platform::Component {
    RACER_OBJECT(PickupRacer, platform::Component)

public:
    /// A change the shared rules made; each racer's reaction list starts with these, in this order.
    enum class CrewChange { RACER_CREW_CHANGES };

    /// The trigger dispatch: car body, tire, obstacle, paramotor, saw, each tested on the state the previous left.
    void OnTriggerEnter(platform::Collider& other) override;

    /// Takes the car body on `other`'s object; completes the car when a tire is carried.
    void OnTriggerCarBody(platform::Collider& other);
    /// Removes the tire pickup; completes the car when a body is held, otherwise carries the tire.
    void OnTriggerTire(platform::Collider& other);
    /// What an obstacle does to this racer.
    virtual void OnTriggerObstacle(platform::Collider& other) = 0;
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
    [[nodiscard]] platform::SceneObject* DustFX() const { return dustFX; }

protected:
    /// The movement the car's completion and loss switch; null when unset.
    [[nodiscard]] virtual RacerMovement* CrewMovement() const = 0;
    /// Tells of a change the shared rules made, caused by `cause` (the pickup or the obstacle).
    virtual void OnCrewChange(CrewChange change, const platform::SceneObject& cause) = 0;
    /// Loses the best thing held; false (and nothing changed) when the racer holds nothing.
    bool LoseBestThing(const platform::SceneObject& cause);

    platform::Ref<platform::SceneObject> carBodyRoot;
    platform::Ref<CharacterAnimationHandler> characterAnimationHandler;
    platform::Ref<Character> frontCharacter;
    platform::Ref<Character> backCharacter;
    platform::Ref<CharacterContainer> characterContainer;
    platform::Ref<platform::Rigidbody> rigidbody;
    platform::Ref<platform::SceneObject> dustFX;
    platform::Ref<CarBody> currentCarBody;
    bool isHaveTires = false;
    bool isHaveParamotor = false;
    bool isHaveSaw = false;

private:
    /// Fits the tires, seats the crew and switches to driving; `tireFromHands` also hides the carried tire.
    void CompleteCar(bool tireFromHands, const platform::SceneObject& cause);
};
