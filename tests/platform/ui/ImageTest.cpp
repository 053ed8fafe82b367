/*
 * Checks which part of an image's rectangle stays visible for a given image type, fill amount and
 * fill origin.
 */
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace platform;

namespace {

struct FillCase {
    float amount;
    float shown;
};

void PrintTo(const FillCase& c, std::ostream* os) { *os << "fill " << c.amount; }

class ImageFillTest : public ::testing::TestWithParam<FillCase> {};

TEST_P(ImageFillTest, FillAmountIsClampedAndShowsThatShareFromTheLeft) {
    Image image;
    image.SetImageType(Image::Type::Filled);
    image.SetFillAmount(GetParam().amount);
    EXPECT_FLOAT_EQ(image.FillAmount(), GetParam().shown);
    ScreenRect r = image.VisibleRect({10, 0, 200, 20});
    EXPECT_FLOAT_EQ(r.x, 10);
    // Only the width follows the fill; the left edge and the height stay as given.
    EXPECT_FLOAT_EQ(r.width, 200 * GetParam().shown);
    EXPECT_FLOAT_EQ(r.height, 20);
}

// Values outside 0 to 1 land on the nearer end. NAN compares false with everything, so it needs
// its own handling to end up as 0.
INSTANTIATE_TEST_SUITE_P(Amounts, ImageFillTest,
                         ::testing::Values(FillCase{0, 0}, FillCase{0.5f, 0.5f}, FillCase{1, 1}, FillCase{1.7f, 1},
                                           FillCase{-0.3f, 0}, FillCase{NAN, 0}));

TEST(ImageTest, RightOriginGrowsFromTheRightEdge) {
    Image image;
    image.SetImageType(Image::Type::Filled);
    image.SetFillOrigin(Image::FillOrigin::Right);
    image.SetFillAmount(0.25f);
    ScreenRect r = image.VisibleRect({0, 0, 100, 10});
    // A quarter of 100 is 25 wide, so the left edge moves to 100 - 25 = 75.
    EXPECT_FLOAT_EQ(r.x, 75);
    EXPECT_FLOAT_EQ(r.width, 25);
}

TEST(ImageTest, SimpleImagesIgnoreTheFill) {
    Image image;
    // No type is set here, so the amount is stored but does not cut the rectangle.
    image.SetFillAmount(0.1f);
    EXPECT_FLOAT_EQ(image.VisibleRect({0, 0, 100, 10}).width, 100);
}

}  // namespace
