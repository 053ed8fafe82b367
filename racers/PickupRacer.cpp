/*
 * Keeps the pickup state both racers run on and changes it from trigger contacts. OnTriggerEnter
 * routes a collider by tag and state; a body and a tire, in whichever order they come, meet in
 * CompleteCar, which seats the crew and switches the movement. Obstacles go to the racer's own
 * override, which calls LoseBestThing to take one thing away. The dispatch accepts a paramotor or
 * saw only on a complete car, and both are lost before its tires, so the state comes down in the
 * reverse of how it was built.
 */
#include "racers/PickupRacer.h"
#include "platform/reflect/TypeBuilder.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "racers/RacerMovement.h"
#include "vehicle/CarBody.h"
#include "vehicle/Character.h"
#include "vehicle/CharacterAnimationHandler.h"
#include "vehicle/CharacterContainer.h"
#include "vehicle/Paramotor.h"
#include "vehicle/SawContainer.h"

RACER_DEFINE_TYPE(PickupRacer, "PickupRacer") {
    type.Field("carBodyRoot", &PickupRacer::carBodyRoot);
    type.Field("characterAnimationHandler", &PickupRacer::characterAnimationHandler);
    type.Field("frontCharacter", &PickupRacer::frontCharacter);
    type.Field("backCharacter", &PickupRacer::backCharacter);
    type.Field("characterContainer", &PickupRacer::characterContainer);
    type.Field("rigidbody", &PickupRacer::rigidbody);
    type.Field("dustFX", &PickupRacer::dustFX);
    type.Field("currentCarBody", &PickupRacer::currentCarBody);
    type.Field("isHaveTires", &PickupRacer::isHaveTires);
    type.Field("isHaveParamotor", &PickupRacer::isHaveParamotor);
    type.Field("isHaveSaw", &PickupRacer::isHaveSaw);
    type.Operation("OnTriggerCarBody", &PickupRacer::OnTriggerCarBody);
    type.Operation("OnTriggerTire", &PickupRacer::OnTriggerTire);
    type.Operation("OnTriggerObstacle", &PickupRacer::OnTriggerObstacle);
    type.Operation("OnTriggerParamotor", &PickupRacer::OnTriggerParamotor);
    type.Operation("OnTriggerSaw", &PickupRacer::OnTriggerSaw);
}

CarBody* PickupRacer::CurrentCarBody() const { return currentCarBody.Get(); }
platform::Rigidbody* PickupRacer::Body() const { return rigidbody.Get(); }

void PickupRacer::OnTriggerEnter(platform::Collider& other) {
    // Each test reads the state (and the tag) that the previous reaction left.
    const platform::SceneObject& object = other.Owner();
    // The state tests turn a duplicate pickup into a no-op: a tire touched while one is held stays
    // active in the scene.
    if (object.CompareTag("CarBody") && !currentCarBody) OnTriggerCarBody(other);
    if (object.CompareTag("CarTire") && !isHaveTires) OnTriggerTire(other);
    if (object.CompareTag("Obstacle")) OnTriggerObstacle(other);
    if (object.CompareTag("Paramotor") && currentCarBody && isHaveTires && !isHaveParamotor) OnTriggerParamotor(other);
    if (object.CompareTag("Saw") && currentCarBody && isHaveTires && !isHaveSaw) OnTriggerSaw(other);
}

// Expects `isHaveTires` to be set already, as both callers do. Animations, crew and movement are
// each optional; only a missing body stops it. The change is told last, when the movement has
// already been switched to the car.
void PickupRacer::CompleteCar(bool tireFromHands, const platform::SceneObject& cause) {
    CarBody* body = currentCarBody.Get();
    if (!body) return;
    CharacterContainer* crew = characterContainer.Get();
    CharacterAnimationHandler* animations = characterAnimationHandler.Get();
    body->SpawnTires();
    // Only a tire carried on foot is shown in the crew's hands; one touched with the body already
    // held goes straight onto the car.
    if (tireFromHands && crew) crew->DisableTire();
    if (animations) animations->PlayJumpAnimation();
    if (Character* front = frontCharacter.Get()) front->JumpToSit(body->FrontCharacterSitPoint());
    if (Character* back = backCharacter.Get()) back->JumpToSit(body->BackCharacterSitPoint());
    if (RacerMovement* movement = CrewMovement()) movement->OnCarCompleted();
    OnCrewChange(CrewChange::CompletedCar, cause);
}

void PickupRacer::OnTriggerCarBody(platform::Collider& other) {
    CarBody* body = other.Owner().GetComponentInParent<CarBody>();
    if (!body) return;  // a tag without its component: nothing to pick up
    currentCarBody = body;
    body->OnCollected(carBodyRoot.Get());
    if (CharacterContainer* crew = characterContainer.Get()) crew->MoveToCarryPos();
    if (CharacterAnimationHandler* animations = characterAnimationHandler.Get()) animations->PlayCarryRunAnimation();
    OnCrewChange(CrewChange::TookCarBody, other.Owner());
    // Runs after TookCarBody is told, so a body taken after a tire gives TookCarBody, then
    // CompletedCar.
    if (isHaveTires) CompleteCar(true, other.Owner());
}

void PickupRacer::OnTriggerTire(platform::Collider& other) {
    // Deactivated, not destroyed: the object is still passed on as the cause below.
    other.Owner().SetActive(false);
    isHaveTires = true;
    OnCrewChange(CrewChange::TookTire, other.Owner());
    if (currentCarBody) {
        CompleteCar(false, other.Owner());
        return;
    }
    if (CharacterContainer* crew = characterContainer.Get()) crew->EnableTire();
    if (CharacterAnimationHandler* animations = characterAnimationHandler.Get()) animations->PlayTireRunAnimation();
}

void PickupRacer::OnTriggerParamotor(platform::Collider& other) {
    isHaveParamotor = true;
    auto* part = other.Owner().GetComponentInParent<Paramotor>();
    const CarBody* body = currentCarBody.Get();
    // The flag above is set even when no part is found; LoseBestThing then still counts the loss
    // and merely has nothing to drop.
    if (part && body) part->OnCollected(body->Paramotor());
    OnCrewChange(CrewChange::TookParamotor, other.Owner());
}

void PickupRacer::OnTriggerSaw(platform::Collider& other) {
    isHaveSaw = true;
    auto* part = other.Owner().GetComponentInParent<SawContainer>();
    const CarBody* body = currentCarBody.Get();
    if (part && body) part->OnCollected(body->SawContainer());
    OnCrewChange(CrewChange::TookSaw, other.Owner());
}

// Takes one thing per call: a full car loses saw, paramotor, tires and body in four calls, and a
// fifth returns false. Each branch clears its state before OnCrewChange, so a listener reads what
// is left after the loss.
bool PickupRacer::LoseBestThing(const platform::SceneObject& cause) {
    CarBody* body = currentCarBody.Get();
    CharacterContainer* crew = characterContainer.Get();
    CharacterAnimationHandler* animations = characterAnimationHandler.Get();
    RacerMovement* movement = CrewMovement();
    if (isHaveSaw) {
        isHaveSaw = false;
        platform::SceneObject* mount = body ? body->SawContainer() : nullptr;
        if (auto* saw = mount ? mount->GetComponentInChildren<SawContainer>() : nullptr) saw->OnDropped();
        OnCrewChange(CrewChange::LostSaw, cause);
        return true;
    }
    if (isHaveParamotor) {
        platform::SceneObject* mount = body ? body->Paramotor() : nullptr;
        if (auto* paramotor = mount ? mount->GetComponentInChildren<Paramotor>() : nullptr) paramotor->OnDropped();
        isHaveParamotor = false;
        OnCrewChange(CrewChange::LostParamotor, cause);
        return true;
    }
    // Asks the body itself, since `isHaveTires` is also true for a tire carried on foot.
    if (body && body->IsHaveTires()) {
        // The crew keeps the body and jumps back down onto its feet.
        if (animations) animations->JumpToDefault();
        body->RemoveTires();
        if (crew) {
            // The crew is reparented before it jumps, so the jump starts under the movement's root
            // and not under its earlier parent.
            if (movement) crew->SetParent(movement->Root());
            crew->JumpToDefault();
        }
        if (movement) movement->OnDropTires();
        isHaveTires = false;
        OnCrewChange(CrewChange::LostTires, cause);
        return true;
    }
    if (body) {
        if (animations) animations->PlayRunAnimation();
        body->OnDropped();
        // Clearing this lets the dispatch accept another car body.
        currentCarBody = nullptr;
        if (crew) crew->MoveToDefaultPos();
        OnCrewChange(CrewChange::LostCarBody, cause);
        return true;
    }
    // Reached only with no body, so this is the tire in the crew's hands.
    if (isHaveTires) {
        isHaveTires = false;
        if (animations) animations->PlayRunAnimation();
        if (crew) crew->DropTire();
        OnCrewChange(CrewChange::LostTire, cause);
        return true;
    }
    return false;
}
