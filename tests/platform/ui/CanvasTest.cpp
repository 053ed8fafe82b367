/*
 * Checks the factor that turns canvas units into pixels, over a table of screen sizes and match
 * values, and its fallback for an unusable reference size. The table cases leave the canvas at its
 * default reference of 720 x 1280.
 */
#include "platform/ui/Canvas.h"

#include <gtest/gtest.h>

#include "platform/ui/Screen.h"

using namespace platform;

namespace {

struct ScaleCase {
    int width, height;
    float match;
    float expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ScaleCase; failures then show the screen instead of raw bytes.
void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.width << "x" << c.height << " match " << c.match; }

class CanvasScaleTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(CanvasScaleTest, ScalesTheReferenceLayoutToTheScreen) {
    const ScaleCase& c = GetParam();
    Canvas canvas;
    canvas.SetMatchWidthOrHeight(c.match);
    Screen screen;
    screen.SetSize(c.width, c.height);
    EXPECT_NEAR(canvas.ScaleFactor(screen), c.expected, 1e-4);
}

// At 1440 x 1280 the width ratio is 2 and the height ratio 1. Halfway between them is sqrt(2 * 1)
// = 1.414, not the arithmetic mean 1.5.
INSTANTIATE_TEST_SUITE_P(Screens, CanvasScaleTest,
                         ::testing::Values(ScaleCase{720, 1280, 0.5f, 1.0f},            // the reference itself
                                           ScaleCase{1440, 2560, 0.5f, 2.0f},           // twice as dense
                                           ScaleCase{1440, 1280, 0.0f, 2.0f},           // width matched
                                           ScaleCase{1440, 1280, 1.0f, 1.0f},           // height matched
                                           ScaleCase{1440, 1280, 0.5f, 1.41421356f}));  // geometric mean

TEST(CanvasTest, BadReferenceResolutionMeansOnePixelPerUnit) {
    Canvas canvas;
    canvas.SetReferenceResolution({0, 1280});
    EXPECT_EQ(canvas.ScaleFactor(Screen{}), 1.0f);
}

}  // namespace
