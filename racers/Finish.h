#pragma once
#include "platform/core/Component.h"
#include "platform/physics/Collider.h"
#include "race/GameManager.h"

/// The finish line's trigger volume: the player's crew touching it first wins, touching it after the AI loses.
class Finish final : public platform::Component {
    RACER_OBJECT(Finish, platform::Component)

public:
    void OnTriggerEnter(platform::Collider& other) override;
    /// The decision for a collider on `other` entering the line (called from the trigger reaction).
    void OnCrewEntered(platform::SceneObject& other);
    [[nodiscard]] bool IsTriggered() const { return isTriggered; }
    void SetGameManager(ZentroGame::GameManager* manager) { gameManager = manager; }

private:
    platform::Ref<ZentroGame::GameManager> gameManager;
    bool isTriggered = false;
};
