#include "racers/Player.h"
#include "platform/reflect/TypeBuilder.h"

#include "platform/log/Require.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/spline/SplineFollower.h"
#include "race/GameManager.h"
#include "racers/PlayerMovement.h"
#include "vehicle/CarBody.h"
#include "vehicle/Character.h"
#include "vehicle/CharacterAnimationHandler.h"
#include "vehicle/CharacterContainer.h"
#include "vehicle/Obstacle.h"
#include "vehicle/Paramotor.h"
#include "vehicle/SawContainer.h"

RACER_DEFINE_TYPE(Player, "Player") {
    type.Field("carBodyRoot", &Player::carBodyRoot);
    type.Field("characterAnimationHandler", &Player::characterAnimationHandler);
    type.Field("frontCharacter", &Player::frontCharacter);
    type.Field("backCharacter", &Player::backCharacter);
    type.Field("gameManager", &Player::gameManager);
    type.Field("characterContainer", &Player::characterContainer);
    type.Field("playerMovement", &Player::playerMovement);
    type.Field("rigidbody", &Player::rigidbody);
    type.Field("onGameWon", &Player::onGameWon);
    type.Field("onGameLost", &Player::onGameLost);
    type.Field("dustFX", &Player::dustFX);
    type.Field("onPlayerTriggeredObstacle", &Player::onPlayerTriggeredObstacle);
    type.Field("currentCarBody", &Player::currentCarBody);
    type.Field("isHaveTires", &Player::isHaveTires);
    type.Field("isHaveParamotor", &Player::isHaveParamotor);
    type.Field("isHaveSaw", &Player::isHaveSaw);
    type.Operation("OnTriggerCarBody", &Player::OnTriggerCarBody);
    type.Operation("OnTriggerTire", &Player::OnTriggerTire);
    type.Operation("OnTriggerObstacle", &Player::OnTriggerObstacle);
    type.Operation("OnTriggerParamotor", &Player::OnTriggerParamotor);
    type.Operation("OnTriggerSaw", &Player::OnTriggerSaw);
}

CarBody* Player::CurrentCarBody() const { return currentCarBody.Get(); }
platform::Rigidbody* Player::Body() const { return rigidbody.Get(); }
PlayerMovement* Player::Movement() const { return playerMovement.Get(); }
ZentroGame::GameManager* Player::GetGameManager() const { return gameManager.Get(); }

void Player::OnEnable() {
    // The callbacks hold a weak reference: the component may be freed before its object.
    platform::Ref<Player> self(this);
    if (const auto* won = onGameWon.Get()) {
        won->AsObservable()
            .Delay(GetWorld(), kWinDanceDelay)
            .Subscribe([self](const platform::rx::Unit&) {
                Player* racer = self.Get();
                if (!racer) return;
                racer->MakeKinematic();
                if (auto* animations = racer->characterAnimationHandler.Get()) animations->PlayDanceAnimation();
            })
            .AddTo(*this);
    }
    if (const auto* lost = onGameLost.Get()) {
        lost->AsObservable()
            .Subscribe([self](const platform::rx::Unit&) {
                if (Player* racer = self.Get()) racer->MakeKinematic();
            })
            .AddTo(*this);
    }
    if (auto* physics = platform::PhysicsWorld::Of(GetWorld())) {
        physics->IgnoreLayerCollision(kPlayerRacerLayer, kAiRacerLayer, true);
        physics->IgnoreLayerCollision(kPlayerRacerLayer, kPlayerRacerLayer, true);
    }
}

void Player::Update() {
    const CarBody* body = currentCarBody.Get();
    platform::SceneObject* dust = dustFX.Get();
    if (!body) return;  // no car yet: no dust
    RACER_REQUIRE(dust, "dustFX is not set; the car raises no dust");
    dust->SetActive(body->IsGrounded() && isHaveTires);
}

void Player::MakeKinematic() {
    if (auto* body = rigidbody.Get()) body->SetKinematic(true);
}

void Player::OnTriggerEnter(platform::Collider& other) {
    // Each test reads the state (and the tag) that the previous reaction left.
    const platform::SceneObject& object = other.Owner();
    if (object.CompareTag("CarBody") && !currentCarBody) OnTriggerCarBody(other);
    if (object.CompareTag("CarTire") && !isHaveTires) OnTriggerTire(other);
    if (object.CompareTag("Obstacle")) OnTriggerObstacle(other);
    if (object.CompareTag("Paramotor") && currentCarBody && isHaveTires && !isHaveParamotor) OnTriggerParamotor(other);
    if (object.CompareTag("Saw") && currentCarBody && isHaveTires && !isHaveSaw) OnTriggerSaw(other);
}

void Player::CompleteCar(bool tireFromHands, const platform::SceneObject& cause) {
    CarBody* body = currentCarBody.Get();
    if (!body) return;
    CharacterContainer* crew = characterContainer.Get();
    CharacterAnimationHandler* animations = characterAnimationHandler.Get();
    body->SpawnTires();
    if (tireFromHands && crew) crew->DisableTire();
    if (animations) animations->PlayJumpAnimation();
    if (Character* front = frontCharacter.Get()) front->JumpToSit(body->FrontCharacterSitPoint());
    if (Character* back = backCharacter.Get()) back->JumpToSit(body->BackCharacterSitPoint());
    if (PlayerMovement* movement = playerMovement.Get()) movement->OnCarCompleted();
    Report(PlayerReaction::CompletedCar, cause);
}

void Player::OnTriggerCarBody(platform::Collider& other) {
    CarBody* body = other.Owner().GetComponentInParent<CarBody>();
    if (!body) return;  // a tag without its component: nothing to pick up
    currentCarBody = body;
    body->OnCollected(carBodyRoot.Get());
    if (CharacterContainer* crew = characterContainer.Get()) crew->MoveToCarryPos();
    if (CharacterAnimationHandler* animations = characterAnimationHandler.Get()) animations->PlayCarryRunAnimation();
    Report(PlayerReaction::TookCarBody, other.Owner());
    if (isHaveTires) CompleteCar(true, other.Owner());
}

void Player::OnTriggerTire(platform::Collider& other) {
    other.Owner().SetActive(false);
    isHaveTires = true;
    Report(PlayerReaction::TookTire, other.Owner());
    if (currentCarBody) {
        CompleteCar(false, other.Owner());
        return;
    }
    if (CharacterContainer* crew = characterContainer.Get()) crew->EnableTire();
    if (CharacterAnimationHandler* animations = characterAnimationHandler.Get()) animations->PlayTireRunAnimation();
}

void Player::OnTriggerParamotor(platform::Collider& other) {
    isHaveParamotor = true;
    auto* part = other.Owner().GetComponentInParent<Paramotor>();
    const CarBody* body = currentCarBody.Get();
    if (part && body) part->OnCollected(body->Paramotor());
    Report(PlayerReaction::TookParamotor, other.Owner());
}

void Player::OnTriggerSaw(platform::Collider& other) {
    isHaveSaw = true;
    auto* part = other.Owner().GetComponentInParent<SawContainer>();
    const CarBody* body = currentCarBody.Get();
    if (part && body) part->OnCollected(body->SawContainer());
    Report(PlayerReaction::TookSaw, other.Owner());
}

void Player::OnTriggerObstacle(platform::Collider& other) {
    if (!other.Owner().CompareTag("Obstacle")) return;
    LoseBestThing(other.Owner());
    if (auto* obstacle = other.Owner().GetComponentInParent<Obstacle>()) obstacle->OnTriggered();
    if (auto* hit = onPlayerTriggeredObstacle.Get()) hit->Raise();
}

void Player::LoseBestThing(const platform::SceneObject& cause) {
    CarBody* body = currentCarBody.Get();
    CharacterContainer* crew = characterContainer.Get();
    CharacterAnimationHandler* animations = characterAnimationHandler.Get();
    PlayerMovement* movement = playerMovement.Get();
    if (isHaveSaw) {
        isHaveSaw = false;
        platform::SceneObject* mount = body ? body->SawContainer() : nullptr;
        if (auto* saw = mount ? mount->GetComponentInChildren<SawContainer>() : nullptr) saw->OnDropped();
        Report(PlayerReaction::LostSaw, cause);
        return;
    }
    if (isHaveParamotor) {
        platform::SceneObject* mount = body ? body->Paramotor() : nullptr;
        if (auto* paramotor = mount ? mount->GetComponentInChildren<Paramotor>() : nullptr) paramotor->OnDropped();
        isHaveParamotor = false;
        Report(PlayerReaction::LostParamotor, cause);
        return;
    }
    if (body && body->IsHaveTires()) {
        // The crew keeps the body and jumps back down onto its feet.
        if (animations) animations->JumpToDefault();
        body->RemoveTires();
        if (crew) {
            if (movement) crew->SetParent(movement->Root());
            crew->JumpToDefault();
        }
        if (movement) movement->OnDropTires();
        isHaveTires = false;
        Report(PlayerReaction::LostTires, cause);
        return;
    }
    if (body) {
        if (animations) animations->PlayRunAnimation();
        body->OnDropped();
        currentCarBody = nullptr;
        if (crew) crew->MoveToDefaultPos();
        Report(PlayerReaction::LostCarBody, cause);
        return;
    }
    if (isHaveTires) {
        isHaveTires = false;
        if (animations) animations->PlayRunAnimation();
        if (crew) crew->DropTire();
        Report(PlayerReaction::LostTire, cause);
        return;
    }
    if (auto* manager = gameManager.Get()) manager->LoseGame();
    if (platform::SplineFollower* follower = movement ? movement->TrackFollower() : nullptr)
        follower->SetEnabled(false);
    if (animations) animations->PlayDieAnimation();
    MakeKinematic();
    Report(PlayerReaction::LostRace, cause);
}
