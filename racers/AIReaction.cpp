/*
 * Gives the AI's reactions their trace names and tells the obstacle hits from the rest, both from
 * the enum value alone.
 */
#include "racers/AIReaction.h"

std::string_view AIReactionName(AIReaction reaction) {
    switch (reaction) {
        case AIReaction::TookCarBody: return "ai-took-car-body";
        case AIReaction::TookTire: return "ai-took-tire";
        case AIReaction::CompletedCar: return "ai-completed-car";
        case AIReaction::TookParamotor: return "ai-took-paramotor";
        case AIReaction::TookSaw: return "ai-took-saw";
        case AIReaction::LostSaw: return "ai-lost-saw";
        case AIReaction::LostParamotor: return "ai-lost-paramotor";
        case AIReaction::LostTires: return "ai-lost-tires";
        case AIReaction::LostCarBody: return "ai-lost-car-body";
        case AIReaction::LostTire: return "ai-lost-tire";
        case AIReaction::HitEmptyHanded: return "ai-hit-empty-handed";
        case AIReaction::FakeBody: return "ai-fake-body";
        case AIReaction::BandSlow: return "ai-band-slow";
        case AIReaction::BandBoost: return "ai-band-boost";
    }
    // Reached only by a number cast to the enum that matches no enumerator, such as 99.
    return "ai-unknown";
}

bool IsAIObstacleHit(AIReaction reaction) {
    // A range test that leans on declaration order: LostSaw is 5 and HitEmptyHanded 10, so a value
    // placed between them counts as a hit.
    return reaction >= AIReaction::LostSaw && reaction <= AIReaction::HitEmptyHanded;
}
