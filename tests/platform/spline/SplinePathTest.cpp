/*
 * Checks the geometry of a spline path: evaluation by percent and by distance, projection of a
 * point onto the curve, and conversion of control points between world and local space. The
 * fixture gives each test a fresh path on a scene object, and tests move, turn or scale that
 * object to see that results follow it. Where a result has no simple closed form, it is compared
 * with dense sampling of the curve or with a second path built from the same points.
 */
#include "platform/spline/SplinePath.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/World.h"

using namespace platform;

namespace {

constexpr float kEps = 1e-3f;

// Compares axis by axis, so a failure shows which coordinate is off, and lets the test carry on.
void ExpectNear(Vec3 a, Vec3 b, float eps = kEps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Points made this way have their handles on the point itself, so tests that need a bend set
// tangent and tangent2 afterwards.
std::vector<SplinePoint> Points(std::initializer_list<Vec3> positions) {
    std::vector<SplinePoint> out;
    for (Vec3 p : positions) out.push_back(SplinePoint::At(p));
    return out;
}

class SplinePathTest : public ::testing::Test {
protected:
    // Must come before obj and spline, which are created from it in this order.
    World world;
    SceneObject& obj = world.CreateObject("track");
    SplinePath& spline = obj.AddComponent<SplinePath>();
};

}  // namespace

TEST_F(SplinePathTest, EveryCurveTypePassesThroughItsControlPoints) {
    // Four points make three segments, so point i lies at percent i / 3. The spacing is uneven on
    // purpose: percent counts segments, not distance.
    auto points = Points({{0, 0, 0}, {2, 0, 10}, {-3, 1, 20}, {0, 0, 35}});
    points[1].tangent = {1, 0, 7};
    points[1].tangent2 = {3, 0, 13};
    for (auto type : {SplinePath::Type::CatmullRom, SplinePath::Type::Bezier, SplinePath::Type::Linear}) {
        spline.SetSplineType(type);
        spline.SetPoints(points);
        for (size_t i = 0; i < points.size(); ++i)
            ExpectNear(spline.EvaluatePosition(static_cast<double>(i) / 3.0), points[i].position);
    }
}

TEST_F(SplinePathTest, StraightEvenlySpacedPointsGiveAStraightLineMeasuredInWorldUnits) {
    // With even spacing percent and distance are proportional, so the values can be worked out by
    // hand: 7.5 / 30 is 0.25 and 0.75 * 30 is 22.5.
    spline.SetPoints(Points({{0, 0, 0}, {0, 0, 10}, {0, 0, 20}, {0, 0, 30}}));
    EXPECT_NEAR(spline.Length(), 30.0f, kEps);
    ExpectNear(spline.EvaluatePosition(0.5), {0, 0, 15});
    ExpectNear(spline.EvaluateTangent(0.2), {0, 0, 1});
    EXPECT_NEAR(spline.PercentAtDistance(7.5f), 0.25, 1e-4);
    EXPECT_NEAR(spline.DistanceAt(0.75), 22.5f, kEps);
    SplineSample s = spline.EvaluateAtDistance(12.0f);
    ExpectNear(s.position, {0, 0, 12});
    ExpectNear(s.up, {0, 1, 0});
    ExpectNear(s.right, {1, 0, 0});
    // Distances before the start or past the end are clamped to percent 0 and 1.
    EXPECT_NEAR(spline.PercentAtDistance(-5.0f), 0.0, 1e-9);
    EXPECT_NEAR(spline.PercentAtDistance(500.0f), 1.0, 1e-9);
}

TEST_F(SplinePathTest, BezierSegmentsBendTowardTheirHandles) {
    auto points = Points({{0, 0, 0}, {0, 0, 10}});
    // tangent2 shapes the segment leaving a point and tangent the one arriving. With x at 0, 4, 4,
    // 0 the midpoint is (12 + 12) / 8 = 3, and with z at 0, 3, 7, 10 it is (9 + 21 + 10) / 8 = 5.
    points[0].tangent2 = {4, 0, 3};
    points[1].tangent = {4, 0, 7};
    spline.SetSplineType(SplinePath::Type::Bezier);
    spline.SetPoints(points);
    // Cubic Bezier midpoint: (b0 + 3 b1 + 3 b2 + b3) / 8.
    ExpectNear(spline.EvaluatePosition(0.5), {3, 0, 5});
    // The points are not set again, so changing the type alone must change the curve.
    spline.SetSplineType(SplinePath::Type::CatmullRom);  // ignores handles
    ExpectNear(spline.EvaluatePosition(0.5), {0, 0, 5});
}

TEST_F(SplinePathTest, PointsRoundTripBetweenWorldAndLocalSpace) {
    obj.SetPosition({10, 2, -5});
    // A quarter turn plus a shift makes local and world coordinates differ, so a skipped
    // conversion shows.
    obj.SetRotation(Quat::Euler(0, 90, 0));
    auto local = Points({{0, 0, 0}, {0, 0, 10}});
    local[1].tangent = {1, 0, 9};
    spline.SetPoints(local, SplinePath::Space::Local);
    auto world_points = spline.GetPoints(SplinePath::Space::World);
    ExpectNear(world_points[1].position, obj.TransformPoint({0, 0, 10}));
    ExpectNear(world_points[1].tangent, obj.TransformPoint({1, 0, 9}));  // handles are positions
    // A normal is a direction: the turn about y leaves it alone, and the owner's position must not
    // be added, which would give (10, 3, -5).
    ExpectNear(world_points[1].normal, {0, 1, 0});
    EXPECT_EQ(spline.GetPoints(SplinePath::Space::Local), local);
    ExpectNear(spline.EvaluatePosition(1.0), world_points[1].position);
}

TEST_F(SplinePathTest, SavedWorldPointsLoadIntoASplinePlacedElsewhereAtTheSameWorldPositions) {
    obj.SetPosition({3, 0, 4});
    obj.SetRotation(Quat::Euler(0, 30, 0));
    auto authored = Points({{0, 0, 0}, {1, 0, 10}, {-2, 0, 20}});
    authored[2].color = {1, 0, 0, 1};
    authored[2].size = 2.5f;
    authored[2].tangentMode = SplinePoint::TangentMode::Broken;
    spline.SetPoints(authored, SplinePath::Space::Local);
    const auto saved = spline.GetPoints(SplinePath::Space::World);

    SceneObject& elsewhere = world.CreateObject("elsewhere");
    // Position, rotation and scale all differ from the first owner's, so loading has to convert
    // through the inverse of this transform.
    elsewhere.SetPosition({-50, 7, 100});
    elsewhere.SetRotation(Quat::Euler(10, -70, 5));
    elsewhere.SetLocalScale({2, 2, 2});
    SplinePath& loaded = elsewhere.AddComponent<SplinePath>();
    loaded.SetPoints(saved, SplinePath::Space::World);
    const auto reloaded = loaded.GetPoints(SplinePath::Space::World);
    ASSERT_EQ(reloaded.size(), saved.size());
    for (size_t i = 0; i < saved.size(); ++i) {
        ExpectNear(reloaded[i].position, saved[i].position);
        ExpectNear(reloaded[i].tangent2, saved[i].tangent2);
        // Colour, size and mode pass through unchanged. In particular the owner's scale of 2 must
        // not turn the size 2.5 into something else.
        EXPECT_EQ(reloaded[i].color, saved[i].color);
        EXPECT_EQ(reloaded[i].size, saved[i].size);
        EXPECT_EQ(reloaded[i].tangentMode, saved[i].tangentMode);
    }
    for (double t : {0.0, 0.3, 0.5, 0.9, 1.0})
        ExpectNear(loaded.EvaluatePosition(t), spline.EvaluatePosition(t), 2e-3f);
    // Length is in world units, so the scale of 2 must not double it.
    EXPECT_NEAR(loaded.Length(), spline.Length(), 1e-2f);
}

TEST_F(SplinePathTest, LengthAndProjectionFollowTheOwnerWhenItMoves) {
    spline.SetPoints(Points({{0, 0, 0}, {0, 0, 10}}), SplinePath::Space::Local);
    EXPECT_NEAR(spline.Length(), 10.0f, kEps);
    // Only the owner changes here, not the points, so Length has to notice the new transform: 10
    // local units at scale 3 are 30.
    obj.SetLocalScale({1, 1, 3});
    EXPECT_NEAR(spline.Length(), 30.0f, kEps);
    obj.SetPosition({5, 0, 0});
    // The curve now runs from (5, 0, 0) to (5, 0, 30), which puts z 15 halfway.
    EXPECT_NEAR(spline.Project({5, 0, 15}), 0.5, 1e-4);
}

TEST_F(SplinePathTest, ProjectionFindsTheNearestPointOfACurve) {
    std::vector<SplinePoint> points;
    for (int i = 0; i <= 8; ++i) {
        float z = static_cast<float>(i) * 12.5f;
        points.push_back(SplinePoint::At({6.0f * std::sin(z / 16.0f), 0, z}));
    }
    spline.SetPoints(points);
    // Some probes lie beside the curve and the last two beyond its ends.
    const Vec3 probes[] = {{3, 1, 20}, {-9, 0, 47}, {0, -2, 99}, {12, 0, 60}, {0, 0, -10}, {0, 0, 130}};
    for (Vec3 probe : probes) {
        double projected = spline.Project(probe);
        float best = INFINITY;
        // Brute force with samples about 0.005 apart in z. Distances are compared rather than
        // percents, because two places on a curve can be almost equally near.
        for (int k = 0; k <= 20000; ++k) best = std::min(best, Distance(spline.EvaluatePosition(k / 20000.0), probe));
        EXPECT_NEAR(Distance(spline.EvaluatePosition(projected), probe), best, 1e-3f) << probe.x << "," << probe.z;
    }
    // Beyond an end the answer is exactly that end, so callers can compare with 0 and 1.
    EXPECT_EQ(spline.Project({0, 0, -10}), 0.0);
    EXPECT_EQ(spline.Project({0, 0, 130}), 1.0);
}

TEST_F(SplinePathTest, FrameIsOrthonormalAndFollowsTheAuthoredNormal) {
    auto points = Points({{0, 0, 0}, {0, 0, 10}, {0, 5, 20}});
    // Neither unit length nor square to the climbing curve, so the path must correct it before
    // using it as up.
    points[2].normal = {1, 1, 0};
    spline.SetPoints(points);
    for (double t : {0.0, 0.25, 0.6, 1.0}) {
        SplineSample s = spline.Evaluate(t);
        EXPECT_NEAR(s.forward.Magnitude(), 1.0f, 1e-4f);
        EXPECT_NEAR(s.up.Magnitude(), 1.0f, 1e-4f);
        EXPECT_NEAR(Dot(s.forward, s.up), 0.0f, 1e-4f);
        EXPECT_NEAR(Dot(s.right, s.up), 0.0f, 1e-4f);
        // Together these two pin the rotation down: it must carry the standard forward and up onto
        // those of the sample.
        ExpectNear(s.Rotation() * Vec3::Forward(), s.forward);
        ExpectNear(s.Rotation() * Vec3::Up(), s.up);
    }
    EXPECT_GT(spline.Evaluate(1.0).up.x, 0.3f);  // leans toward the authored normal at the end
}

TEST_F(SplinePathTest, EmptyAndSinglePointSplinesEvaluateSafely) {
    obj.SetPosition({1, 2, 3});
    EXPECT_EQ(spline.Length(), 0.0f);
    // With no points the owner's position stands in for the curve.
    ExpectNear(spline.EvaluatePosition(0.5), {1, 2, 3});
    EXPECT_EQ(spline.Project({9, 9, 9}), 0.0);
    spline.SetPoints(Points({{0, 0, 5}}), SplinePath::Space::Local);
    // A single point answers for any percent: (1, 2, 3) + (0, 0, 5) = (1, 2, 8).
    ExpectNear(spline.EvaluatePosition(0.7), {1, 2, 8});
    EXPECT_EQ(spline.Length(), 0.0f);
    // One point gives no direction, so the tangent falls back to +z.
    ExpectNear(spline.EvaluateTangent(0.5), {0, 0, 1});
}

TEST_F(SplinePathTest, RepeatedPointsDoNotBreakTheTangent) {
    spline.SetSplineType(SplinePath::Type::Bezier);
    spline.SetPoints(Points({{0, 0, 0}, {0, 0, 10}}));  // handles on the points: zero derivative at the ends
    ExpectNear(spline.EvaluateTangent(0.0), {0, 0, 1});
    // Both points coincide, so no direction exists anywhere. Normalising a zero vector could give
    // NaN; a unit vector is required instead.
    spline.SetPoints(Points({{0, 0, 0}, {0, 0, 0}}));
    Vec3 t = spline.EvaluateTangent(0.5);
    EXPECT_FALSE(std::isnan(t.x));
    EXPECT_NEAR(t.Magnitude(), 1.0f, 1e-4f);
}

TEST_F(SplinePathTest, PointAccessorsIgnoreIndexesOutOfRangeAndBumpTheRevision) {
    spline.SetPoints(Points({{0, 0, 0}, {0, 0, 10}}));
    const uint64_t before = spline.Revision();
    // Index 5 does not exist in a path of two points. The write is dropped and the revision stays,
    // so code watching the revision sees no false change.
    spline.SetPoint(5, SplinePoint::At({1, 1, 1}));
    EXPECT_EQ(spline.Revision(), before);
    // Reading out of range gives a default point instead of failing.
    EXPECT_EQ(spline.GetPoint(5), SplinePoint{});
    spline.SetPoint(1, SplinePoint::At({0, 0, 20}));
    EXPECT_GT(spline.Revision(), before);
    EXPECT_NEAR(spline.Length(), 20.0f, kEps);
}

TEST_F(SplinePathTest, TheControlPointRecordIsRegisteredForContent) {
    const auto* point = reflect::TypeRegistry::Instance().Find("SplinePoint");
    // Stops the test here on null, since the lines below dereference the pointer.
    ASSERT_NE(point, nullptr);
    for (const char* field : {"position", "color", "normal", "size", "tangent", "tangent2", "tangentMode"})
        EXPECT_NE(point->FindField(field), nullptr) << field;
    // The order of the names is checked too, not just their presence.
    EXPECT_EQ(point->FindField("tangentMode")->slot.enumNames,
              (std::vector<std::string>{"SmoothMirrored", "Broken", "SmoothFree"}));
    const auto* path = reflect::TypeRegistry::Instance().Find("SplinePath");
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->FindField("points")->slot.kind, reflect::Kind::List);
}

namespace {

// A track that winds and passes close by itself, so the nearest segment is often far along the curve from the last.
std::vector<SplinePoint> WindingTrack(int count) {
    std::vector<SplinePoint> points;
    // x swings 20 units either way about every 21 points, while the swing in z grows to 0.3 * t,
    // about 36 by the last of 120 points.
    for (int i = 0; i < count; ++i) {
        const float t = static_cast<float>(i);
        points.push_back(SplinePoint::At(
            {20.0f * std::sin(t * 0.3f), 2.0f * std::sin(t * 0.05f), 3.0f * std::cos(t * 0.11f) * t * 0.1f}));
    }
    return points;
}

}  // namespace

TEST_F(SplinePathTest, ProjectionGivesTheSameAnswerWhateverWasProjectedBefore) {
    spline.SetPoints(WindingTrack(120));
    // A fixed seed gives the same probes in each run, so a failing step can be repeated.
    uint32_t state = 12345;
    // Relies on unsigned wraparound. The upper 24 bits divided by 2^24 give a value from 0 up to
    // but not including 1, which a float holds exactly.
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    };
    // A body moving along the track, jumps across it, and points far away, in one sequence.
    for (int step = 0; step < 600; ++step) {
        Vec3 probe;
        if (step % 3 == 0) {
            probe = spline.EvaluatePosition(step / 600.0) + Vec3{next() - 0.5f, next() - 0.5f, next() - 0.5f};
        } else if (step % 3 == 1) {
            probe = {(next() - 0.5f) * 60.0f, (next() - 0.5f) * 10.0f, (next() - 0.5f) * 60.0f};
        } else {
            probe = {(next() - 0.5f) * 4000.0f, (next() - 0.5f) * 4000.0f, (next() - 0.5f) * 4000.0f};
        }
        const double projected = spline.Project(probe);
        // A spline that never projected before answers from no history at all.
        World scratch;
        SplinePath& noHistory = scratch.CreateObject("track").AddComponent<SplinePath>();
        noHistory.SetPoints(WindingTrack(120));
        // Exact equality of doubles: earlier projections may not change even the last bit of the
        // answer.
        ASSERT_EQ(projected, noHistory.Project(probe)) << "step " << step;
        // And no point of the curve is nearer than the one found.
        const float found = Distance(spline.EvaluatePosition(projected), probe);
        // The far probes can be some 3500 units away, where neighbouring floats are about 0.0002
        // apart, so a strict comparison would fail on rounding alone.
        for (int k = 0; k <= 2000; ++k)
            ASSERT_GE(Distance(spline.EvaluatePosition(k / 2000.0), probe), found - 1e-2f) << "step " << step;
    }
}
