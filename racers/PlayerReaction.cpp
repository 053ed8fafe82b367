/*
 * Turns a reaction into its trace name and sorts reactions into pickups and obstacle hits;
 * CompletedCar is in neither group, so code that counts both leaves it out.
 */
#include "racers/PlayerReaction.h"

std::string_view PlayerReactionName(PlayerReaction reaction) {
    switch (reaction) {
        case PlayerReaction::TookCarBody: return "took-car-body";
        case PlayerReaction::TookTire: return "took-tire";
        case PlayerReaction::CompletedCar: return "completed-car";
        case PlayerReaction::TookParamotor: return "took-paramotor";
        case PlayerReaction::TookSaw: return "took-saw";
        case PlayerReaction::LostSaw: return "lost-saw";
        case PlayerReaction::LostParamotor: return "lost-paramotor";
        case PlayerReaction::LostTires: return "lost-tires";
        case PlayerReaction::LostCarBody: return "lost-car-body";
        case PlayerReaction::LostTire: return "lost-tire";
        case PlayerReaction::LostRace: return "lost-race";
    }
    // Reached only by a value outside the enum, such as one cast from an integer.
    return "unknown";
}

bool IsPickup(PlayerReaction reaction) {
    return reaction == PlayerReaction::TookCarBody || reaction == PlayerReaction::TookTire ||
           reaction == PlayerReaction::TookParamotor || reaction == PlayerReaction::TookSaw;
}

// Relies on the enum's order: the losses run from LostSaw to the end, so a gain added after it
// would count as a hit.
bool IsObstacleHit(PlayerReaction reaction) { return reaction >= PlayerReaction::LostSaw; }
