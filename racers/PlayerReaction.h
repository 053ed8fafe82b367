#pragma once
#include <cstdint>
#include <string_view>

#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "racers/CrewChange.h"

/// What one contact did to the player's racer: a pickup taken, a thing lost to an obstacle, or the race lost.
enum class PlayerReaction : int32_t {
    RACER_CREW_CHANGES,
    LostRace,
};

/// A stable lower-case name for traces and logs ("took-car-body", "lost-race", ...).
[[nodiscard]] std::string_view PlayerReactionName(PlayerReaction reaction);
/// True for the four pickups (car body, tire, paramotor, saw); false for completing the car and for losses.
[[nodiscard]] bool IsPickup(PlayerReaction reaction);
/// True for the losses caused by an obstacle, the lost race included.
[[nodiscard]] bool IsObstacleHit(PlayerReaction reaction);

/// One reaction and the object that caused it (the pickup or the obstacle), null once that object is gone.
struct PlayerReactionEvent {
    PlayerReaction reaction = PlayerReaction::TookTire;
    platform::Ref<platform::SceneObject> cause;
};
