/*
 * Pins the exact text of the race summary line, with the time rounded to two decimals, so 22.556
 * prints as 22.56. Only the outcome's name differs between the two expected lines.
 */
#include "host/RaceResult.h"

#include <gtest/gtest.h>

TEST(RaceResultTest, TheRaceLineShowsLevelOutcomeTimePickupsAndHits) {
    RaceResult r;
    r.race = 3;
    r.level = 1;
    r.outcome = RaceOutcome::Won;
    r.raceSeconds = 22.556;
    r.pickups = 4;
    r.hits = 1;
    r.wallSeconds = 0.123;  // never printed: lines must not depend on the machine
    EXPECT_EQ(FormatRaceLine(r), "race 3: level=1 result=won time=22.56 pickups=4 hits=1");
    r.outcome = RaceOutcome::Timeout;
    EXPECT_EQ(FormatRaceLine(r), "race 3: level=1 result=timeout time=22.56 pickups=4 hits=1");
    EXPECT_EQ(RaceOutcomeName(RaceOutcome::Lost), "lost");
}
