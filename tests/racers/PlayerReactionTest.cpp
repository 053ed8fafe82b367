/*
 * Holds the expected name and group of the player's reactions in one table and checks the naming
 * function and both group tests against it.
 */
#include "racers/PlayerReaction.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

TEST(PlayerReactionTest, EveryReactionHasItsOwnNameAndKind) {
    struct Case {
        PlayerReaction reaction;
        const char* name;
        bool pickup;
        bool hit;
    };
    // CompletedCar belongs to neither group, so the two flags aren't opposites. A new reaction
    // needs its own row, because the loop covers just what is listed here.
    const Case cases[] = {
        {PlayerReaction::TookCarBody, "took-car-body", true, false},
        {PlayerReaction::TookTire, "took-tire", true, false},
        {PlayerReaction::CompletedCar, "completed-car", false, false},
        {PlayerReaction::TookParamotor, "took-paramotor", true, false},
        {PlayerReaction::TookSaw, "took-saw", true, false},
        {PlayerReaction::LostSaw, "lost-saw", false, true},
        {PlayerReaction::LostParamotor, "lost-paramotor", false, true},
        {PlayerReaction::LostTires, "lost-tires", false, true},
        {PlayerReaction::LostCarBody, "lost-car-body", false, true},
        {PlayerReaction::LostTire, "lost-tire", false, true},
        {PlayerReaction::LostRace, "lost-race", false, true},
    };
    std::set<std::string> names;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlayerReactionName(c.reaction), c.name);
        EXPECT_EQ(IsPickup(c.reaction), c.pickup);
        EXPECT_EQ(IsObstacleHit(c.reaction), c.hit);
        names.insert(c.name);
    }
    // The set drops duplicates, so equal sizes prove that no two reactions share a name.
    EXPECT_EQ(names.size(), std::size(cases));
}
