/*
 * Checks SampleJointKeys, which turns a list of keys and a normalized play time into one eased
 * value. A table covers where keys fall in looping and single plays, together with empty,
 * out-of-range and NaN input. A second test checks the shape of the easing between keys.
 */
#include "platform/animation/JointTrack.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace platform;

namespace {

void ExpectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

const std::vector<Vec3> kTwo{{0, 0, 0}, {40, -20, 10}};
// The gaps differ, 10 and then 20, so a sample at the middle key (20) cannot be mistaken for the
// midpoint of the whole range (25).
const std::vector<Vec3> kThree{{10, 0, 0}, {20, 0, 0}, {40, 0, 0}};

}  // namespace

TEST(JointTrackTest, SamplesKeysSpreadEvenlyOverOnePlay) {
    struct Case {
        const char* what;
        std::vector<Vec3> keys;
        float normalized;
        bool loop;
        Vec3 expected;
    };
    // A looping play also spends time going from the last key back to the first, so two keys lie
    // at 0 and 0.5. A single play ends on its last key, so three keys lie at 0, 0.5 and 1.
    const Case cases[] = {
        {"no keys rest", {}, 0.3f, true, {0, 0, 0}},
        {"one key holds", {{5, 6, 7}}, 0.8f, false, {5, 6, 7}},
        {"looping: first key at the start", kTwo, 0.0f, true, {0, 0, 0}},
        {"looping: second key half way", kTwo, 0.5f, true, {40, -20, 10}},
        {"looping: eased half way between keys", kTwo, 0.25f, true, {20, -10, 5}},
        {"looping: wraps from the last key to the first", kTwo, 0.75f, true, {20, -10, 5}},
        {"looping: the next play repeats", kTwo, 2.5f, true, {40, -20, 10}},
        {"looping: negative time wraps", kTwo, -0.5f, true, {40, -20, 10}},
        {"once: last key at the end", kThree, 1.0f, false, {40, 0, 0}},
        {"once: middle key half way", kThree, 0.5f, false, {20, 0, 0}},
        {"once: the end holds", kThree, 3.0f, false, {40, 0, 0}},
        {"once: the start holds before it", kThree, -1.0f, false, {10, 0, 0}},
        {"not a number: the first key", kThree, std::numeric_limits<float>::quiet_NaN(), false, {10, 0, 0}},
    };
    for (const Case& c : cases) {
        // Adds the case's name to a failure, which would otherwise point only into the shared
        // helper.
        SCOPED_TRACE(c.what);
        ExpectNear(SampleJointKeys(c.keys, c.normalized, c.loop), c.expected);
    }
}

TEST(JointTrackTest, EasesIntoEachKeyInsteadOfMovingAtAnEvenRate) {
    // A quarter of the way from one key to the next is less than a quarter of the distance.
    Vec3 quarter = SampleJointKeys(kTwo, 0.125f, true);
    // Each gap of a two-key loop lasts 0.5, so 0.125 is a quarter of it. An even rate would give x
    // = 10.
    EXPECT_GT(quarter.x, 0.0f);
    EXPECT_LT(quarter.x, 10.0f);
    // And the motion never overshoots the keys it lies between.
    for (float t = 0; t <= 1.0f; t += 0.01f) {
        Vec3 v = SampleJointKeys(kThree, t, false);
        EXPECT_GE(v.x, 10.0f - 1e-4f);
        EXPECT_LE(v.x, 40.0f + 1e-4f);
    }
}
