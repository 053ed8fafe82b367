/*
 * Adds the race's stakes to the shared pickup rules: the inherited dispatch leads to
 * OnTriggerObstacle, and a hit with nothing left to lose goes on to LoseRace. OnEnable ties the
 * win and loss events to freezing the body. Crew changes go out as reactions and, for pickups,
 * also as a raised event.
 */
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
#include "vehicle/CharacterAnimationHandler.h"
#include "vehicle/Obstacle.h"

RACER_DEFINE_TYPE(Player, "Player") {
    type.Field("gameManager", &Player::gameManager);
    type.Field("playerMovement", &Player::playerMovement);
    type.Field("onGameWon", &Player::onGameWon);
    type.Field("onGameLost", &Player::onGameLost);
    type.Field("onPlayerTriggeredObstacle", &Player::onPlayerTriggeredObstacle);
    type.Field("onPlayerPickedUp", &Player::onPlayerPickedUp);
}

PlayerMovement* Player::Movement() const { return playerMovement.Get(); }
ZentroGame::GameManager* Player::GetGameManager() const { return gameManager.Get(); }

void Player::OnEnable() {
    // The callbacks hold a weak reference: the component may be freed before its object.
    platform::Ref<Player> self(this);
    if (const auto* won = onGameWon.Get()) {
        // After a win the racer is left alone for 0.5 seconds before it freezes and dances; the
        // loss below has no delay.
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
        // Switches off contacts between layers 6 and 7 and within 6; those within 7 are left as
        // they were. The setting belongs to the world's physics, not to this object.
        physics->IgnoreLayerCollision(kPlayerRacerLayer, kAiRacerLayer, true);
        physics->IgnoreLayerCollision(kPlayerRacerLayer, kPlayerRacerLayer, true);
    }
}

void Player::Update() {
    const CarBody* body = currentCarBody.Get();
    platform::SceneObject* dust = dustFX.Get();
    if (!body) return;  // no car yet: no dust
    // Checked only once a car is held, so an unset effect goes unnoticed on foot.
    RACER_REQUIRE(dust, "dustFX is not set; the car raises no dust");
    dust->SetActive(body->IsGrounded() && isHaveTires);
}

void Player::MakeKinematic() {
    if (auto* body = rigidbody.Get()) body->SetKinematic(true);
}

RacerMovement* Player::CrewMovement() const { return playerMovement.Get(); }

void Player::OnCrewChange(CrewChange change, const platform::SceneObject& cause) {
    const auto reaction = static_cast<PlayerReaction>(change);
    Report(reaction, cause);
    // A loss stops here: it is reported but raises no pickup event.
    if (!IsPickup(reaction)) return;
    if (auto* picked = onPlayerPickedUp.Get()) picked->Raise();
}

void Player::OnTriggerObstacle(platform::Collider& other) {
    if (!other.Owner().CompareTag("Obstacle")) return;
    // LoseBestThing does the losing itself and returns false only when nothing was held. The
    // obstacle and the event follow in both cases, even after the race is lost.
    if (!LoseBestThing(other.Owner())) LoseRace(other.Owner());
    if (auto* obstacle = other.Owner().GetComponentInParent<Obstacle>()) obstacle->OnTriggered();
    if (auto* hit = onPlayerTriggeredObstacle.Get()) hit->Raise();
}

void Player::LoseRace(const platform::SceneObject& cause) {
    PlayerMovement* movement = playerMovement.Get();
    CharacterAnimationHandler* animations = characterAnimationHandler.Get();
    if (auto* manager = gameManager.Get()) manager->LoseGame();
    if (platform::SplineFollower* follower = movement ? movement->TrackFollower() : nullptr)
        follower->SetEnabled(false);
    if (animations) animations->PlayDieAnimation();
    // Freezes the body here instead of relying on `onGameLost`; doing it twice changes nothing.
    MakeKinematic();
    Report(PlayerReaction::LostRace, cause);
}
