#pragma once
#include <cstdint>
#include <string_view>

#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "racers/CrewChange.h"

/// What happened to the AI racer: a pickup taken, a thing lost to an obstacle, a harmless empty-handed hit, a fake
/// car body spawned, or the distance band switching its speed bounds.
enum class AIReaction : int32_t {
    RACER_CREW_CHANGES,
    HitEmptyHanded,
    FakeBody,
    BandSlow,
    BandBoost,
};

/// A stable lower-case name for traces ("ai-took-car-body", "ai-band-slow", ...).
[[nodiscard]] std::string_view AIReactionName(AIReaction reaction);
/// True for the obstacle hits, the harmless empty-handed one included.
[[nodiscard]] bool IsAIObstacleHit(AIReaction reaction);

/// One reaction and the object that caused it (pickup, obstacle, spawned body), null when there is none.
struct AIReactionEvent {
    AIReaction reaction = AIReaction::TookTire;
    platform::Ref<platform::SceneObject> cause;
};
