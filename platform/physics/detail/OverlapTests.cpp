/*
 * Decides whether two world-space volumes overlap by sending each pair of kinds to a matching
 * test. Box pairs look for a separating axis; a sphere or capsule against a box is measured in the
 * box's frame; the remaining pairs compare the distance between centres or centre segments with
 * the summed radii. Each test widens its limit by kTouch, so shapes that just touch still count
 * despite rounding. No state is kept between calls.
 */
#include "platform/physics/detail/OverlapTests.h"

#include <array>
#include <cmath>

namespace platform::detail {

namespace {

constexpr float kTouch = 1e-5f;

Vec3 Axis(const Quat& q, int i) { return q * (i == 0 ? Vec3::Right() : (i == 1 ? Vec3::Up() : Vec3::Forward())); }

float Component(Vec3 v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }

/// Squared distance from a point to a box, the point given in the box's frame.
float SqrDistanceToBox(Vec3 local, Vec3 half) {
    // A coordinate within the half extent adds nothing, so a point inside the box yields 0. With
    // half (1, 1, 1), local (3, 0, -2) yields 4 + 0 + 1 = 5.
    auto outside = [](float v, float h) {
        const float d = std::fabs(v) - h;
        return d > 0 ? d * d : 0.0f;
    };
    return outside(local.x, half.x) + outside(local.y, half.y) + outside(local.z, half.z);
}

float SqrDistancePointSegment(Vec3 p, Vec3 a, Vec3 b) {
    const Vec3 ab = b - a;
    const float len = ab.SqrMagnitude();
    // The clamp keeps the nearest point on the segment; a zero-length segment takes t = 0,
    // avoiding 0 / 0, and measures to a.
    const float t = len > 0 ? Clamp01(Dot(p - a, ab) / len) : 0.0f;
    return (a + ab * t - p).SqrMagnitude();
}

float SqrDistanceSegments(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2) {
    const Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const float a = d1.SqrMagnitude(), e = d2.SqrMagnitude(), f = Dot(d2, r);
    float s = 0, t = 0;
    // Segments whose squared length is at most 1e-12 are treated as points, so neither a nor e is
    // used as a divisor near zero.
    if (a <= 1e-12f && e <= 1e-12f) return r.SqrMagnitude();
    if (a <= 1e-12f) {
        t = Clamp01(f / e);
    } else {
        const float c = Dot(d1, r);
        if (e <= 1e-12f) {
            s = Clamp01(-c / a);
        } else {
            const float b = Dot(d1, d2), denom = a * e - b * b;
            // For parallel segments denom is about zero and s starts at 0; the steps below then
            // settle t and, if needed, s.
            s = denom > 1e-12f ? Clamp01((b * f - c * e) / denom) : 0.0f;
            t = (b * s + f) / e;
            // Once t is moved to an end of the second segment, the earlier s no longer fits and is
            // solved again for that end point.
            if (t < 0) {
                t = 0;
                s = Clamp01(-c / a);
            } else if (t > 1) {
                t = 1;
                s = Clamp01((b - c) / a);
            }
        }
    }
    return ((p1 + d1 * s) - (p2 + d2 * t)).SqrMagnitude();
}

void Segment(const Volume& c, Vec3& a, Vec3& b) {
    const Vec3 along = Axis(c.rotation, c.axis) * c.halfSegment;
    a = c.center - along;
    b = c.center + along;
}

bool BoxBox(const Volume& a, const Volume& b) {
    // Without rotation the face normals are the world axes, so three interval checks suffice. Half
    // extents of 0.5 with centres 1 apart on x count as touching: 1 <= 1.00001.
    if (a.rotation == Quat::Identity() && b.rotation == Quat::Identity()) {
        const Vec3 d = b.center - a.center;
        const Vec3 r = a.halfExtents + b.halfExtents + Vec3{kTouch, kTouch, kTouch};
        return std::fabs(d.x) <= r.x && std::fabs(d.y) <= r.y && std::fabs(d.z) <= r.z;
    }
    // Separating axes: the 3 + 3 face normals and their 9 cross products.
    const std::array<Vec3, 3> ua{Axis(a.rotation, 0), Axis(a.rotation, 1), Axis(a.rotation, 2)};
    const std::array<Vec3, 3> ub{Axis(b.rotation, 0), Axis(b.rotation, 1), Axis(b.rotation, 2)};
    const Vec3 d = b.center - a.center;
    auto separated = [&](Vec3 axis) {
        // Parallel edges give a near-zero cross product, which says nothing about separation; the
        // face normals cover that case.
        if (axis.SqrMagnitude() < 1e-10f) return false;
        float ra = 0, rb = 0;
        for (int i = 0; i < 3; ++i) {
            ra += Component(a.halfExtents, i) * std::fabs(Dot(ua[static_cast<size_t>(i)], axis));
            rb += Component(b.halfExtents, i) * std::fabs(Dot(ub[static_cast<size_t>(i)], axis));
        }
        // The axis is not normalised: both sides grow with its length, so the tolerance has to be
        // scaled likewise.
        return std::fabs(Dot(d, axis)) > ra + rb + kTouch * std::sqrt(axis.SqrMagnitude());
    };
    for (const Vec3& axis : ua)
        if (separated(axis)) return false;
    for (const Vec3& axis : ub)
        if (separated(axis)) return false;
    for (const Vec3& x : ua)
        for (const Vec3& y : ub)
            if (separated(Cross(x, y))) return false;
    return true;
}

bool BoxSphere(const Volume& box, Vec3 center, float radius) {
    const Vec3 local = box.rotation.Inverse() * (center - box.center);
    return SqrDistanceToBox(local, box.halfExtents) <= (radius + kTouch) * (radius + kTouch);
}

bool BoxCapsule(const Volume& box, const Volume& capsule) {
    Vec3 a, b;
    Segment(capsule, a, b);
    const Quat inverse = box.rotation.Inverse();
    const Vec3 la = inverse * (a - box.center);
    const Vec3 lb = inverse * (b - box.center);
    // The squared distance to the box is convex along the segment: a golden-section search finds its minimum.
    float lo = 0, hi = 1;
    auto at = [&](float t) { return SqrDistanceToBox(la + (lb - la) * t, box.halfExtents); };
    const float g = 0.6180339887f;
    float x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
    float f1 = at(x1), f2 = at(x2);
    // Each step keeps about 0.618 of the interval and reuses one sample, so the 1e-6 width takes
    // about 29 steps; 40 is a cap.
    for (int i = 0; i < 40 && hi - lo > 1e-6f; ++i) {
        if (f1 < f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - g * (hi - lo);
            f1 = at(x1);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + g * (hi - lo);
            f2 = at(x2);
        }
    }
    // The search samples interior points only, so the two ends are evaluated here as well.
    const float best = std::min({at(0), at(1), f1, f2});
    const float r = capsule.radius + kTouch;
    return best <= r * r;
}

}  // namespace

bool Overlaps(const Volume& a, const Volume& b) {
    using K = Volume::Kind;
    if (a.kind == K::Box && b.kind == K::Box) return BoxBox(a, b);
    if (a.kind == K::Box && b.kind == K::Sphere) return BoxSphere(a, b.center, b.radius);
    if (a.kind == K::Sphere && b.kind == K::Box) return BoxSphere(b, a.center, a.radius);
    if (a.kind == K::Box && b.kind == K::Capsule) return BoxCapsule(a, b);
    if (a.kind == K::Capsule && b.kind == K::Box) return BoxCapsule(b, a);
    // Box pairs have all returned by now, so both volumes are round and their radii can be summed.
    const float r = a.radius + b.radius + kTouch;
    if (a.kind == K::Sphere && b.kind == K::Sphere) return (a.center - b.center).SqrMagnitude() <= r * r;
    Vec3 a0, a1, b0, b1;
    if (a.kind == K::Sphere) {
        Segment(b, b0, b1);
        return SqrDistancePointSegment(a.center, b0, b1) <= r * r;
    }
    Segment(a, a0, a1);
    if (b.kind == K::Sphere) return SqrDistancePointSegment(b.center, a0, a1) <= r * r;
    Segment(b, b0, b1);
    return SqrDistanceSegments(a0, a1, b0, b1) <= r * r;
}

}  // namespace platform::detail
