#pragma once
#include "platform/core/Component.h"
#include "platform/physics/Collider.h"
#include "platform/reactive/Subject.h"
#include "race/GameManager.h"

/// One crew collider entering the line: whose crew it is and whether another had marked the line before.
struct FinishEntry {
    bool playerCrew = false;
    bool lineWasMarked = false;
};

/// The finish line's trigger volume: the player's crew touching it first wins, touching it after the AI loses.
class Finish final : public platform::Component {
    RACER_OBJECT(Finish, platform::Component)

public:
    void OnTriggerEnter(platform::Collider& other) override;
    /// The decision for a collider on `other` entering the line (called from the trigger reaction).
    void OnCrewEntered(platform::SceneObject& other);
    [[nodiscard]] bool IsTriggered() const { return isTriggered; }
    /// Every "Character" collider entering, told before the race result it causes; run-time only, never authored.
    [[nodiscard]] platform::rx::Observable<FinishEntry> Entries() const { return entries_.AsObservable(); }

private:
    platform::Ref<ZentroGame::GameManager> gameManager;
    bool isTriggered = false;
    platform::rx::Subject<FinishEntry> entries_;
};
