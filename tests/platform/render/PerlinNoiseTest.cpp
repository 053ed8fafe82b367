/*
 * Checks that the noise depends on its seed, is zero at whole numbers, stays within -1 to 1
 * without jumps and reads 0 for NaN.
 */
#include "platform/render/PerlinNoise.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace platform;

namespace {

TEST(PerlinNoiseTest, SameSeedSameValuesAndZeroOnTheLattice) {
    PerlinNoise a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 200; ++i) {
        // Steps of 0.37 mostly land between whole numbers, where two seeds can differ; on whole
        // numbers both would read 0.
        float x = static_cast<float>(i) * 0.37f;
        EXPECT_EQ(a.Sample(x), b.Sample(x));
        if (a.Sample(x) != c.Sample(x)) differs = true;
    }
    EXPECT_TRUE(differs) << "another seed gives another shake";
    for (int i = -5; i < 5; ++i) EXPECT_FLOAT_EQ(a.Sample(static_cast<float>(i)), 0.0f);
}

TEST(PerlinNoiseTest, StaysInRangeAndMovesSmoothly) {
    PerlinNoise n(7);
    float previous = n.Sample(0);
    float largest = 0;
    for (int i = 1; i < 20000; ++i) {
        float v = n.Sample(static_cast<float>(i) * 0.01f);
        EXPECT_GE(v, -1.0f);
        EXPECT_LE(v, 1.0f);
        // Samples are 0.01 apart, so this limits the slope to about 10.
        EXPECT_LT(std::fabs(v - previous), 0.1f) << "no jumps between close samples";
        largest = std::max(largest, std::fabs(v));
        previous = v;
    }
    EXPECT_GT(largest, 0.3f) << "the noise actually moves";
    EXPECT_EQ(n.Sample(NAN), 0.0f);
}

}  // namespace
