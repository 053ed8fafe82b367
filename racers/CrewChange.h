#pragma once

/// The changes the racers' shared pickup rules make, in order: the crew change list and both racers' reaction lists
/// start with these, so a change converts to either racer's reaction by value.
#define RACER_CREW_CHANGES                                                                                       \
    TookCarBody, TookTire, CompletedCar, TookParamotor, TookSaw, LostSaw, LostParamotor, LostTires, LostCarBody, \
        LostTire
