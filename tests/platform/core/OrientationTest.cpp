/*
 * Checks LookRotation by turning the basis vectors and seeing where they land, and Slerp by
 * measuring the angles from the blended rotation to both ends. Degenerate directions, the wrap at
 * 180 degrees and a t outside 0 to 1 have checks of their own.
 */
#include "platform/core/Orientation.h"

#include <gtest/gtest.h>

using platform::Angle;
using platform::LookRotation;
using platform::Quat;
using platform::Slerp;
using platform::Vec3;

namespace {

void ExpectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

}  // namespace

TEST(OrientationTest, LookRotationPointsForwardAlongTheDirectionAndKeepsUpUpward) {
    const std::vector<Vec3> directions = {
        {0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}, {3, 0, 4}, {1, 2, -1}, {0.001f, 0, -5}, {-2, -7, 0.5f},
    };
    for (Vec3 d : directions) {
        SCOPED_TRACE(testing::Message() << d.x << " " << d.y << " " << d.z);
        const Quat q = LookRotation(d);
        ExpectNear(q * Vec3::Forward(), d.Normalized());
        // Up can lean but not tip over: for (-2, -7, 0.5) its y is about 0.28.
        EXPECT_GE((q * Vec3::Up()).y, 0.0f);
        EXPECT_NEAR(Dot(q * Vec3::Right(), Vec3::Up()), 0.0f, 1e-5f) << "no roll: right stays level";
    }
}

TEST(OrientationTest, LookRotationOfDegenerateDirectionsIsStillARotation) {
    EXPECT_EQ(LookRotation(Vec3{}), Quat::Identity());
    // Straight up or down leaves the roll open, so just the forward axis is checked.
    for (Vec3 d : {Vec3{0, 1, 0}, Vec3{0, -3, 0}}) {
        const Quat q = LookRotation(d);
        ExpectNear(q * Vec3::Forward(), d.Normalized());
    }
}

TEST(OrientationTest, SlerpClosesTheGivenShareOfTheAngleOnTheShorterArc) {
    struct Case {
        Quat from, to;
        float t;
    };
    const std::vector<Case> cases = {
        {Quat::Euler(0, 90, 0), Quat::Identity(), 0.3f},
        {Quat::Euler(0, 170, 0), Quat::Euler(0, -170, 0), 0.5f},  // 20 degrees apart across the wrap
        {Quat::Euler(30, 10, 0), Quat::Euler(-20, 100, 40), 0.75f},
        {Quat::Identity(), Quat::Euler(0, 0.01f, 0), 0.5f},  // nearly equal
    };
    for (const auto& c : cases) {
        const float total = Angle(c.from, c.to);
        const Quat mid = Slerp(c.from, c.to, c.t);
        // Both parts are measured, since a point off the arc could match one of them. In the first
        // case 90 degrees at t = 0.3 split into 27 and 63.
        EXPECT_NEAR(Angle(c.from, mid), total * c.t, 0.02f);
        EXPECT_NEAR(Angle(mid, c.to), total * (1 - c.t), 0.02f);
    }
    // Halfway between 170 and -170 lies 180; the long way round would give 0.
    EXPECT_NEAR(Angle(Slerp(Quat::Euler(0, 170, 0), Quat::Euler(0, -170, 0), 0.5f), Quat::Euler(0, 180, 0)), 0, 0.02f);
    EXPECT_EQ(Slerp(Quat::Euler(0, 40, 0), Quat::Identity(), 0), Quat::Euler(0, 40, 0).Normalized());
    EXPECT_NEAR(Angle(Slerp(Quat::Euler(0, 40, 0), Quat::Identity(), 2), Quat::Identity()), 0, 0.02f) << "t is clamped";
}
