/*
 * Checks that TrackItemKindFromTag maps five tags to their kinds and, for other strings, returns
 * false and leaves the output argument unchanged.
 */
#include "racers/autopilot/TrackItem.h"

#include <gtest/gtest.h>

TEST(TrackItemTest, TagsNameTheKindsTheRacerReactsTo) {
    const std::pair<const char*, TrackItemKind> known[] = {{"CarBody", TrackItemKind::CarBody},
                                                           {"CarTire", TrackItemKind::Tire},
                                                           {"Paramotor", TrackItemKind::Paramotor},
                                                           {"Saw", TrackItemKind::Saw},
                                                           {"Obstacle", TrackItemKind::Obstacle}};
    for (auto [tag, kind] : known) {
        // The first four tags must overwrite this value; for Obstacle only the returned true
        // proves the match.
        TrackItemKind found = TrackItemKind::Obstacle;
        EXPECT_TRUE(TrackItemKindFromTag(tag, found)) << tag;
        EXPECT_EQ(found, kind) << tag;
    }
    TrackItemKind untouched = TrackItemKind::Saw;
    // The lowercase carbody shows that case matters.
    for (const char* other : {"Untagged", "Character", "carbody", ""})
        EXPECT_FALSE(TrackItemKindFromTag(other, untouched));
    EXPECT_EQ(untouched, TrackItemKind::Saw);
}
