#include "platform/render/Matrix4.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Matrix4Test, TrsScalesThenRotatesThenMoves) {
    Matrix4 m = Matrix4::TRS({1, 2, 3}, Quat::Euler(0, 90, 0), {2, 1, 1});
    // (1,0,0) scaled to (2,0,0), turned 90 degrees about y to (0,0,-2), then moved.
    ExpectNear(m.TransformPoint({1, 0, 0}), {1, 2, 1});
    ExpectNear(m.TransformDirection({0, 1, 0}), {0, 1, 0});
    ExpectNear(m.Translation(), {1, 2, 3});
}

TEST(Matrix4Test, ProductComposesLeftAfterRight) {
    Matrix4 a = Matrix4::TRS({5, 0, 0}, Quat::Identity(), Vec3::One());
    Matrix4 b = Matrix4::TRS({0, 0, 0}, Quat::Identity(), {3, 3, 3});
    ExpectNear((a * b).TransformPoint({1, 1, 1}), {8, 3, 3});
}

// A camera looking along +z sees a point ahead in the centre, and a point to its right on the right.
TEST(Matrix4Test, ViewProjectionKeepsRightOnTheRightAndDepthInRange) {
    Matrix4 vp = Matrix4::Perspective(60, 0.5625f, 0.3f, 1000) * Matrix4::View({0, 2, -10}, Quat::Identity());
    Vec3 ahead = vp.TransformPointProjective({0, 2, 10});
    EXPECT_NEAR(ahead.x, 0, 1e-5);
    EXPECT_NEAR(ahead.y, 0, 1e-5);
    EXPECT_GT(ahead.z, -1);
    EXPECT_LT(ahead.z, 1);
    EXPECT_GT(vp.TransformPointProjective({1, 2, 10}).x, 0);
    EXPECT_GT(vp.TransformPointProjective({0, 3, 10}).y, 0);
    // Nearer points get smaller depth.
    EXPECT_LT(vp.TransformPointProjective({0, 2, 0}).z, ahead.z);
}

TEST(Matrix4Test, ViewFollowsTheEyesRotation) {
    // Turned to look along +x, a point on +x is straight ahead.
    Matrix4 vp = Matrix4::Perspective(60, 1, 0.3f, 100) * Matrix4::View({0, 0, 0}, Quat::Euler(0, 90, 0));
    Vec3 p = vp.TransformPointProjective({10, 0, 0});
    EXPECT_NEAR(p.x, 0, 1e-5);
    EXPECT_NEAR(p.y, 0, 1e-5);
    EXPECT_LT(p.z, 1);
}

}  // namespace
