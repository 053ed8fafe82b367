/*
 * Checks the easing curves against values worked out by hand, at both ends and outside the range.
 */
#include "platform/tween/Ease.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(EaseTest, CurvesMatchTheirFormulasAndHitBothEndsExactly) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // For t 0.25, OutQuad gives 1 - 0.75 * 0.75 = 0.4375 and InOutCubic 4 * 0.25^3 = 0.0625.
    // Default matches OutQuad.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},       {Ease::OutQuad, 0.25f, 0.4375f},    {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::Default, 0.5f, 0.75f},       {Ease::InOutCubic, 0.25f, 0.0625f}, {Ease::InOutCubic, 0.5f, 0.5f},
        {Ease::InOutCubic, 0.75f, 0.9375f}, {Ease::OutBack, 0.5f, 1.0876975f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 1e-5f) << static_cast<int>(c.ease) << " t=" << c.t;
    for (Ease e : {Ease::Default, Ease::Linear, Ease::OutQuad, Ease::InOutCubic, Ease::OutBack}) {
        EXPECT_EQ(EvaluateEase(e, 0.0f), 0.0f);
        EXPECT_EQ(EvaluateEase(e, 1.0f), 1.0f);
        // Times outside 0 to 1 are clamped to the exact end values.
        EXPECT_EQ(EvaluateEase(e, -3.0f), 0.0f);
        EXPECT_EQ(EvaluateEase(e, 7.0f), 1.0f);
    }
}

TEST(EaseTest, OutBackOvershootsBeforeSettling) {
    float peak = 0;
    // Leaves out both ends.
    for (int i = 1; i < 100; ++i) peak = std::max(peak, EvaluateEase(Ease::OutBack, static_cast<float>(i) / 100.0f));
    EXPECT_GT(peak, 1.05f);
}
