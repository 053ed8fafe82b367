/*
 * Checks that the generator repeats its sequence for a given seed and that its ranges keep to
 * their bounds. Fixed seeds make the long sampling loops give the same draws on each run, so a
 * failure can be reproduced.
 */
#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "platform/core/World.h"

using namespace platform;

namespace {

// Takes the generator by reference, so the draws advance the caller's own.
std::vector<uint32_t> Draw(Random& random, int count) {
    std::vector<uint32_t> out;
    for (int i = 0; i < count; ++i) out.push_back(random.NextU32());
    return out;
}

}  // namespace

TEST(RandomTest, TheSameSeedGivesTheSameSequence) {
    Random a(42);
    Random b(42);
    Random other(43);
    auto first = Draw(a, 64);
    EXPECT_EQ(first, Draw(b, 64));
    EXPECT_NE(first, Draw(other, 64));

    // Seeding again after 64 draws has to rewind to the start of the sequence.
    a.Seed(42);
    EXPECT_EQ(first, Draw(a, 64));
    EXPECT_EQ(a.CurrentSeed(), 42u);
}

TEST(RandomTest, TheWorldsGeneratorIsSeededFromItsOptions) {
    WorldOptions options;
    options.seed = 7;
    World one(options);
    World two(options);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(one.Rng().Range(0, 1000), two.Rng().Range(0, 1000));
}

TEST(RandomTest, IntRangeIsHalfOpenAndReachesEveryValue) {
    Random random(1);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = random.Range(-2, 3);
        // ASSERT ends the test at the first bad draw instead of repeating the failure thousands of
        // times.
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
}

TEST(RandomTest, IntRangeStaysInsideForManyDrawsOverAwkwardSpans) {
    Random random(99);
    // The span from INT_MIN to INT_MAX does not fit in an int. With the upper bound excluded, {0,
    // 1} and the last pair leave a single possible value.
    const std::pair<int, int> ranges[] = {
        {0, 1}, {0, 2}, {0, 3}, {-1000, 7}, {INT_MIN, INT_MAX}, {INT_MAX - 1, INT_MAX}};
    for (auto [lo, hi] : ranges) {
        for (int i = 0; i < 20000; ++i) {
            int v = random.Range(lo, hi);
            ASSERT_GE(v, lo) << lo << ".." << hi;
            ASSERT_LT(v, hi) << lo << ".." << hi;
        }
    }
}

TEST(RandomTest, AnEmptyIntRangeReturnsItsMinimum) {
    Random random(3);
    EXPECT_EQ(random.Range(5, 5), 5);
    // A reversed range counts as empty and also gives its first argument.
    EXPECT_EQ(random.Range(5, 2), 5);
}

TEST(RandomTest, FloatRangeIsInclusiveAndStaysInsideForManyDraws) {
    Random random(5);
    // Unlike the int version, the upper bound may be returned. Bounds such as 0.1 and 0.3 have no
    // exact float form, so rounding could step past an end.
    const std::pair<float, float> ranges[] = {
        {0.0f, 1.0f}, {-13.0f, 13.0f}, {0.1f, 0.3f}, {2.5f, 2.5f}, {-1e-3f, 1e6f}};
    for (auto [lo, hi] : ranges) {
        for (int i = 0; i < 50000; ++i) {
            float v = random.Range(lo, hi);
            ASSERT_GE(v, lo) << lo << ".." << hi;
            ASSERT_LE(v, hi) << lo << ".." << hi;
        }
    }
    EXPECT_EQ(random.Range(2.5f, 2.5f), 2.5f);
}

TEST(RandomTest, ValueAndSpherePointsStayInTheirBounds) {
    Random random(11);
    for (int i = 0; i < 5000; ++i) {
        float v = random.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        // A squared length of at most 1 means the same as a length of at most 1.
        ASSERT_LE(random.InsideUnitSphere().SqrMagnitude(), 1.0f);
        ASSERT_NEAR(random.OnUnitSphere().Magnitude(), 1.0f, 1e-4f);
    }
}
