/*
 * Runs the computer-driven racer on top of the PickupRacer rules: enabling hooks the race end and
 * draws an identity, the frame update drives the dust, and trigger contacts arrive through the
 * inherited dispatch. Pickups and losses come back through OnCrewChange, join the harmless hits
 * and fake bodies in Report, and leave as one reaction stream.
 */
#include "racers/AIPlayer.h"
#include "platform/reflect/TypeBuilder.h"

#include "platform/content/TemplateInstantiator.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "racers/AIMovement.h"
#include "vehicle/CarBody.h"
#include "vehicle/Obstacle.h"

RACER_DEFINE_TYPE(AIPlayer, "AIPlayer") {
    type.Field("aiMovement", &AIPlayer::aiMovement);
    type.Field("onGameEnded", &AIPlayer::onGameEnded);
    type.Field("carBodyPrefab", &AIPlayer::carBodyPrefab);
    type.Field("collectableTirePrefab", &AIPlayer::collectableTirePrefab);
    type.Field("properties", &AIPlayer::properties);
    type.Field("nameText", &AIPlayer::nameText);
    type.Field("flag", &AIPlayer::flag);
    type.Operation("SpawnFakeBody", &AIPlayer::SpawnFakeBody);
}

AIMovement* AIPlayer::Movement() const { return aiMovement.Get(); }
RacerMovement* AIPlayer::CrewMovement() const { return aiMovement.Get(); }

void AIPlayer::OnCrewChange(CrewChange change, const platform::SceneObject& cause) {
    // The cast keeps its meaning because both enums open with RACER_CREW_CHANGES: LostTire is 9 in
    // each, and the AI's own values follow from 10.
    Report(static_cast<AIReaction>(change), &cause);
}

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
    // The upper bound has to be exclusive: with 3 entries the call is Range(0, 3), and a 3 would
    // index past the end. The pointer returned goes stale if `properties` is resized.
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
    // Without a body the dust keeps its last state; the loss order takes the tires before the
    // body, so a frame between those hits switches it off.
    if (!body || !dust) return;
    dust->SetActive(body->IsGrounded() && isHaveTires);
}

void AIPlayer::OnTriggerObstacle(platform::Collider& other) {
    if (!other.Owner().CompareTag("Obstacle")) return;
    // Nothing to lose: the AI runs on untouched.
    if (!LoseBestThing(other.Owner())) Report(AIReaction::HitEmptyHanded, &other.Owner());
    if (auto* obstacle = other.Owner().GetComponentInParent<Obstacle>()) obstacle->OnTriggered();
}

void AIPlayer::SpawnFakeBody() {
    if (currentCarBody) return;
    const platform::Vec3 p = Owner().Position();
    // The offset runs along world z whichever way the AI faces: from z = 40 the copies appear at
    // 42.
    const platform::Vec3 at{p.x, p.y, p.z + kFakeBodyAhead};
    auto spawn = [this, at](const platform::SceneObject* prototype) -> platform::SceneObject* {
        platform::Scene* scene = Owner().GetScene();
        if (!prototype || !scene) return nullptr;
        platform::SceneObject& copy = platform::content::Instantiate(*scene, *prototype);
        copy.SetPosition(at);
        copy.SetRotation(platform::Quat::Identity());
        return &copy;
    };
    // Nothing is attached here: `currentCarBody` stays empty until a trigger takes a body, so a
    // call before that spawns another. With no prefab or scene, `body` is null and FakeBody is
    // still reported, without a cause.
    platform::SceneObject* body = spawn(carBodyPrefab.Get());
    if (!isHaveTires) spawn(collectableTirePrefab.Get());
    Report(AIReaction::FakeBody, body);
}
