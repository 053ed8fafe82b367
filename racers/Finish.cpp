/*
 * Decides the race from trigger contacts: `isTriggered` remembers that a crew has crossed, and its
 * value at the player's entry picks the win or the loss.
 */
#include "racers/Finish.h"
#include "platform/reflect/TypeBuilder.h"

#include "racers/Player.h"

RACER_DEFINE_TYPE(Finish, "Finish") {
    type.Field("gameManager", &Finish::gameManager);
    type.Field("isTriggered", &Finish::isTriggered);
}

void Finish::OnTriggerEnter(platform::Collider& other) { OnCrewEntered(other.Owner()); }

void Finish::OnCrewEntered(platform::SceneObject& other) {
    if (!other.CompareTag("Character")) return;
    const bool playerCrew = other.GetComponentInParent<Player>() != nullptr;
    entries_.OnNext({playerCrew, isTriggered});
    if (playerCrew) {
        if (gameManager) {
            if (isTriggered) gameManager->LoseGame();
            else gameManager->WinGame();
        }
    }
    // Set last and for either crew: set any earlier, the player's first entry would already read
    // it as true and lose.
    isTriggered = true;
}
