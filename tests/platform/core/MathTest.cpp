/*
 * Checks rotations built from Euler angles and from an axis with an angle, the way back to angles,
 * and blending. Most comparisons allow a small tolerance, but one test demands the same bits as
 * the plain sine and cosine formula, for which local helpers compute the reference and compare raw
 * bytes.
 */
#include "platform/core/Math.h"

#include <cmath>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

using namespace platform;

TEST(MathTest, EulerAnglesRoundTripAndWrapIntoZeroTo360) {
    struct Case {
        Vec3 in;
        Vec3 expected;
    };
    // Negative angles come back with 360 added: -5 as 355, -45 as 315. Every x stays clear of 90
    // degrees either way, where y and z would no longer be unique.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},     {{10, 20, 30}, {10, 20, 30}},     {{-5, 0, 0}, {355, 0, 0}},
        {{0, -90, 0}, {0, 270, 0}}, {{30, 200, -45}, {30, 200, 315}},
    };
    for (const auto& c : cases) {
        Vec3 e = Quat::Euler(c.in).EulerAngles();
        EXPECT_NEAR(e.x, c.expected.x, 1e-3f) << c.in.x;
        EXPECT_NEAR(e.y, c.expected.y, 1e-3f) << c.in.y;
        EXPECT_NEAR(e.z, c.expected.z, 1e-3f) << c.in.z;
    }
}

TEST(MathTest, EulerAppliesZThenXThenY) {
    // 90 degrees about z turns +x into +y; 90 about x then turns +y into +z; 90 about y turns +z into +x.
    Vec3 v = Quat::Euler(90, 90, 90) * Vec3{1, 0, 0};
    EXPECT_NEAR(v.x, 1, 1e-5f);
    EXPECT_NEAR(v.y, 0, 1e-5f);
    EXPECT_NEAR(v.z, 0, 1e-5f);
}

TEST(MathTest, NlerpClampsFlipsAndNormalises) {
    Quat a = Quat::Identity();
    Quat b = Quat::AngleAxis(90, Vec3::Up());
    // The same rotation as b with the opposite sign. Blended without a flip, the halfway point
    // would be 135 degrees the other way round instead of 45.
    Quat negB{-b.x, -b.y, -b.z, -b.w};
    Quat half = Nlerp(a, negB, 0.5f);
    EXPECT_NEAR(Angle(half, Quat::AngleAxis(45, Vec3::Up())), 0, 1e-2f);
    EXPECT_EQ(Nlerp(a, b, 2.0f), Nlerp(a, b, 1.0f));
    // Its squared length is 1.04, so a unit result at t = 1 shows that the end point is normalised
    // too.
    Quat unnormalised{0, 0.2f, 0, 1};
    Quat r = Nlerp(a, unnormalised, 1.0f);
    EXPECT_NEAR(r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w, 1.0f, 1e-5f);
}

namespace {

/// The rotation about a unit axis with both the sine and the cosine taken, as the plain formula gives it.
Quat ReferenceAboutAxis(float degrees, Vec3 axis) {
    const float half = degrees * kDegToRad * 0.5f;
    const float s = std::sin(half);
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

// Compares bytes because == treats 0.0f and -0.0f as equal.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

TEST(MathTest, EulerAndAngleAxisGiveTheBitsOfTheFullFormulaForZeroAndOtherAngles) {
    const std::vector<Vec3> cases = {{0, 0, 0},   {-0.0f, 0, 0}, {0, 37.5f, 0}, {0, -0.0f, 90}, {12, 0, -0.0f},
                                     {-45, 0, 0}, {0, 0, 720},   {30, 60, 90},  {1e-30f, 0, 0}, {0, 359.9f, -0.0f}};
    for (const Vec3& c : cases) {
        // The rightmost factor acts first, giving the order z, x, y.
        const Quat expected = ReferenceAboutAxis(c.y, Vec3::Up()) * ReferenceAboutAxis(c.x, Vec3::Right()) *
                              ReferenceAboutAxis(c.z, Vec3::Forward());
        const Quat got = Quat::Euler(c.x, c.y, c.z);
        EXPECT_TRUE(SameBits(got.x, expected.x) && SameBits(got.y, expected.y) && SameBits(got.z, expected.z) &&
                    SameBits(got.w, expected.w))
            << c.x << " " << c.y << " " << c.z;
    }
    for (const float degrees : {0.0f, -0.0f, 10.0f}) {
        // The axis has length 3 while the reference uses a unit axis, so the bits match only if
        // the axis is normalised.
        const Quat got = Quat::AngleAxis(degrees, Vec3{0, 3, 0});
        const Quat expected = ReferenceAboutAxis(degrees, Vec3::Up());
        EXPECT_TRUE(SameBits(got.y, expected.y) && SameBits(got.w, expected.w)) << degrees;
    }
    // The sine of -0 is -0, and the sign has to survive.
    EXPECT_TRUE(std::signbit(Quat::AngleAxis(-0.0f, Vec3::Up()).y));
}
