#include "racers/AIPlayer.h"
#include "platform/reflect/TypeBuilder.h"

#include "platform/content/TemplateInstantiator.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "racers/AIMovement.h"
#include "vehicle/CarBody.h"
#include "vehicle/Character.h"
#include "vehicle/CharacterAnimationHandler.h"
#include "vehicle/CharacterContainer.h"
#include "vehicle/Obstacle.h"
#include "vehicle/Paramotor.h"
#include "vehicle/SawContainer.h"

RACER_DEFINE_TYPE(AIPlayer, "AIPlayer") {
    type.Field("carBodyRoot", &AIPlayer::carBodyRoot);
    type.Field("characterAnimationHandler", &AIPlayer::characterAnimationHandler);
    type.Field("frontCharacter", &AIPlayer::frontCharacter);
    type.Field("backCharacter", &AIPlayer::backCharacter);
    type.Field("characterContainer", &AIPlayer::characterContainer);
    type.Field("aiMovement", &AIPlayer::aiMovement);
    type.Field("onGameEnded", &AIPlayer::onGameEnded);
    type.Field("rigidbody", &AIPlayer::rigidbody);
    type.Field("dustFX", &AIPlayer::dustFX);
    type.Field("carBodyPrefab", &AIPlayer::carBodyPrefab);
    type.Field("collectableTirePrefab", &AIPlayer::collectableTirePrefab);
    type.Field("properties", &AIPlayer::properties);
    type.Field("nameText", &AIPlayer::nameText);
    type.Field("flag", &AIPlayer::flag);
    type.Field("currentCarBody", &AIPlayer::currentCarBody);
    type.Field("isHaveTires", &AIPlayer::isHaveTires);
    type.Field("isHaveParamotor", &AIPlayer::isHaveParamotor);
    type.Field("isHaveSaw", &AIPlayer::isHaveSaw);
    type.Operation("OnTriggerCarBody", &AIPlayer::OnTriggerCarBody);
    type.Operation("OnTriggerTire", &AIPlayer::OnTriggerTire);
    type.Operation("OnTriggerObstacle", &AIPlayer::OnTriggerObstacle);
    type.Operation("OnTriggerParamotor", &AIPlayer::OnTriggerParamotor);
    type.Operation("OnTriggerSaw", &AIPlayer::OnTriggerSaw);
    type.Operation("SpawnFakeBody", &AIPlayer::SpawnFakeBody);
}

CarBody* AIPlayer::CurrentCarBody() const { return currentCarBody.Get(); }
platform::Rigidbody* AIPlayer::Body() const { return rigidbody.Get(); }
AIMovement* AIPlayer::Movement() const { return aiMovement.Get(); }

void AIPlayer::OnEnable() {
    // The callback holds a weak reference: the component may be freed before its object.
    platform::Ref<AIPlayer> self(this);
    if (const auto* ended = onGameEnded.Get()) {
        ended->AsObservable()
            .Subscribe([self](const platform::rx::Unit&) {
                AIPlayer* racer = self.Get();
                if (!racer) return;
                if (auto* body = racer->rigidbody.Get()) body->SetKinematic(true);
            })
            .AddTo(*this);
    }
    if (const Property* property = GetProperty()) ShowProperty(*property);
}

const Property* AIPlayer::GetProperty() {
    // An empty list has nothing to draw: the label keeps what it shows.
    if (properties.empty()) return nullptr;
    const int index = GetWorld().Rng().Range(0, static_cast<int>(properties.size()));
    return &properties[static_cast<size_t>(index)];
}

void AIPlayer::ShowProperty(const Property& property) {
    current_ = property;
    if (auto* label = nameText.Get()) label->SetText(property.Name);
    if (auto* picture = flag.Get()) picture->SetSprite(property.Flag);
}

void AIPlayer::Update() {
    const CarBody* body = currentCarBody.Get();
    platform::SceneObject* dust = dustFX.Get();
    if (!body || !dust) return;
    dust->SetActive(body->IsGrounded() && isHaveTires);
}

void AIPlayer::OnTriggerEnter(platform::Collider& other) {
    // Each test reads the state (and the tag) that the previous reaction left.
    const platform::SceneObject& object = other.Owner();
    if (object.CompareTag("CarBody") && !currentCarBody) OnTriggerCarBody(other);
    if (object.CompareTag("CarTire") && !isHaveTires) OnTriggerTire(other);
    if (object.CompareTag("Obstacle")) OnTriggerObstacle(other);
    if (object.CompareTag("Paramotor") && currentCarBody && isHaveTires && !isHaveParamotor) OnTriggerParamotor(other);
    if (object.CompareTag("Saw") && currentCarBody && isHaveTires && !isHaveSaw) OnTriggerSaw(other);
}

void AIPlayer::CompleteCar(bool tireFromHands, const platform::SceneObject& cause) {
    CarBody* body = currentCarBody.Get();
    if (!body) return;
    CharacterContainer* crew = characterContainer.Get();
    CharacterAnimationHandler* animations = characterAnimationHandler.Get();
    body->SpawnTires();
    if (tireFromHands && crew) crew->DisableTire();
    if (animations) animations->PlayJumpAnimation();
    if (Character* front = frontCharacter.Get()) front->JumpToSit(body->FrontCharacterSitPoint());
    if (Character* back = backCharacter.Get()) back->JumpToSit(body->BackCharacterSitPoint());
    if (AIMovement* movement = aiMovement.Get()) movement->OnCarCompleted();
    Report(AIReaction::CompletedCar, &cause);
}

void AIPlayer::OnTriggerCarBody(platform::Collider& other) {
    CarBody* body = other.Owner().GetComponentInParent<CarBody>();
    if (!body) return;  // a tag without its component: nothing to pick up
    currentCarBody = body;
    body->OnCollected(carBodyRoot.Get());
    if (CharacterContainer* crew = characterContainer.Get()) crew->MoveToCarryPos();
    if (CharacterAnimationHandler* animations = characterAnimationHandler.Get()) animations->PlayCarryRunAnimation();
    Report(AIReaction::TookCarBody, &other.Owner());
    if (isHaveTires) CompleteCar(true, other.Owner());
}

void AIPlayer::OnTriggerTire(platform::Collider& other) {
    other.Owner().SetActive(false);
    isHaveTires = true;
    Report(AIReaction::TookTire, &other.Owner());
    if (currentCarBody) {
        CompleteCar(false, other.Owner());
        return;
    }
    if (CharacterContainer* crew = characterContainer.Get()) crew->EnableTire();
    if (CharacterAnimationHandler* animations = characterAnimationHandler.Get()) animations->PlayTireRunAnimation();
}

void AIPlayer::OnTriggerParamotor(platform::Collider& other) {
    isHaveParamotor = true;
    auto* part = other.Owner().GetComponentInParent<Paramotor>();
    const CarBody* body = currentCarBody.Get();
    if (part && body) part->OnCollected(body->Paramotor());
    Report(AIReaction::TookParamotor, &other.Owner());
}

void AIPlayer::OnTriggerSaw(platform::Collider& other) {
    isHaveSaw = true;
    auto* part = other.Owner().GetComponentInParent<SawContainer>();
    const CarBody* body = currentCarBody.Get();
    if (part && body) part->OnCollected(body->SawContainer());
    Report(AIReaction::TookSaw, &other.Owner());
}

void AIPlayer::OnTriggerObstacle(platform::Collider& other) {
    if (!other.Owner().CompareTag("Obstacle")) return;
    LoseBestThing(other.Owner());
    if (auto* obstacle = other.Owner().GetComponentInParent<Obstacle>()) obstacle->OnTriggered();
}

void AIPlayer::LoseBestThing(const platform::SceneObject& cause) {
    CarBody* body = currentCarBody.Get();
    CharacterContainer* crew = characterContainer.Get();
    CharacterAnimationHandler* animations = characterAnimationHandler.Get();
    AIMovement* movement = aiMovement.Get();
    if (isHaveSaw) {
        isHaveSaw = false;
        platform::SceneObject* mount = body ? body->SawContainer() : nullptr;
        if (auto* saw = mount ? mount->GetComponentInChildren<SawContainer>() : nullptr) saw->OnDropped();
        Report(AIReaction::LostSaw, &cause);
        return;
    }
    if (isHaveParamotor) {
        platform::SceneObject* mount = body ? body->Paramotor() : nullptr;
        if (auto* paramotor = mount ? mount->GetComponentInChildren<Paramotor>() : nullptr) paramotor->OnDropped();
        isHaveParamotor = false;
        Report(AIReaction::LostParamotor, &cause);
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
        Report(AIReaction::LostTires, &cause);
        return;
    }
    if (body) {
        if (animations) animations->PlayRunAnimation();
        body->OnDropped();
        currentCarBody = nullptr;
        if (crew) crew->MoveToDefaultPos();
        Report(AIReaction::LostCarBody, &cause);
        return;
    }
    if (isHaveTires) {
        isHaveTires = false;
        if (animations) animations->PlayRunAnimation();
        if (crew) crew->DropTire();
        Report(AIReaction::LostTire, &cause);
        return;
    }
    // Nothing to lose: the AI runs on untouched.
    Report(AIReaction::HitEmptyHanded, &cause);
}

void AIPlayer::SpawnFakeBody() {
    if (currentCarBody) return;
    const platform::Vec3 p = Owner().Position();
    const platform::Vec3 at{p.x, p.y, p.z + kFakeBodyAhead};
    auto spawn = [this, at](const platform::SceneObject* prototype) -> platform::SceneObject* {
        platform::Scene* scene = Owner().GetScene();
        if (!prototype || !scene) return nullptr;
        platform::SceneObject& copy = platform::content::Instantiate(*scene, *prototype);
        copy.SetPosition(at);
        copy.SetRotation(platform::Quat::Identity());
        return &copy;
    };
    platform::SceneObject* body = spawn(carBodyPrefab.Get());
    if (!isHaveTires) spawn(collectableTirePrefab.Get());
    Report(AIReaction::FakeBody, body);
}
