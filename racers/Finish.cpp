#include "racers/Finish.h"

#include "racers/Player.h"

RACER_DEFINE_TYPE(Finish, "Finish") {
    type.Field("gameManager", &Finish::gameManager);
    type.Field("isTriggered", &Finish::isTriggered);
}

void Finish::OnTriggerEnter(platform::Collider& other) { OnCrewEntered(other.Owner()); }

void Finish::OnCrewEntered(platform::SceneObject& other) {
    if (!other.CompareTag("Character")) return;
    if (other.GetComponentInParent<Player>()) {
        if (gameManager) {
            if (isTriggered) gameManager->LoseGame();
            else gameManager->WinGame();
        }
    }
    isTriggered = true;
}
