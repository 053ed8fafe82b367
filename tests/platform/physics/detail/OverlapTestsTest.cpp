/*
 * Checks the overlap test for boxes, spheres and capsules against a table of placed pairs with
 * known answers. Three small builders turn a placement into a Volume, each row states whether its
 * two volumes should meet, and one loop asks in both argument orders. Several rows sit just inside
 * or just outside the boundary, and volumes that exactly touch count as overlapping.
 */
#include "platform/physics/detail/OverlapTests.h"

#include <gtest/gtest.h>

#include <string>

using platform::Quat;
using platform::Vec3;
using platform::detail::Overlaps;
using platform::detail::Volume;

namespace {

Volume Box(Vec3 center, Vec3 half, Quat rotation = Quat::Identity()) {
    Volume v;
    v.kind = Volume::Kind::Box;
    v.center = center;
    v.halfExtents = half;
    v.rotation = rotation;
    return v;
}

Volume Sphere(Vec3 center, float radius) {
    Volume v;
    v.kind = Volume::Kind::Sphere;
    v.center = center;
    v.radius = radius;
    return v;
}

// `halfSegment` runs from the centre to the end of the inner segment and leaves out the round cap:
// radius 1 and halfSegment 2 reach 3 along `axis`, so a sphere of radius 0.5 at x = 3.6 misses by
// 0.1. `axis` is 0 for x and 2 for z.
Volume Capsule(Vec3 center, float radius, float halfSegment, int axis, Quat rotation = Quat::Identity()) {
    Volume v;
    v.kind = Volume::Kind::Capsule;
    v.center = center;
    v.radius = radius;
    v.halfSegment = halfSegment;
    v.axis = axis;
    v.rotation = rotation;
    return v;
}

}  // namespace

TEST(OverlapTestsTest, EachPairOfKindsSeparatesAndTouchesWhereGeometrySays) {
    const Volume query = Box({0, 0, 0}, {3, 2.5f, 5});
    struct Case {
        const char* name;
        Volume a, b;
        bool overlaps;
    };
    // The spheres are measured from the query's edge at x = 3, y = 2.5: offsets of 0.8 each way
    // give a distance of about 1.13, outside radius 1, while 0.6 gives about 0.85, inside. The
    // edge-edge cubes each reach about 1.414, so they meet up to 2.83 apart.
    const Case cases[] = {
        {"boxes apart on x", query, Box({4.1f, 0, 0}, {1, 1, 1}), false},
        {"boxes touching faces", query, Box({4, 0, 0}, {1, 1, 1}), true},
        {"box inside box", query, Box({1, 1, 1}, {0.5f, 0.5f, 0.5f}), true},
        // A cube turned 45 degrees about y reaches sqrt(2) from its centre along x.
        {"turned cube reaching in", query, Box({4.3f, 0, 0}, {1, 1, 1}, Quat::Euler(0, 45, 0)), true},
        {"turned cube staying out", query, Box({4.5f, 0, 0}, {1, 1, 1}, Quat::Euler(0, 45, 0)), false},
        // Edge against edge: only a cross-product axis separates these.
        {"edge-edge apart", Box({0, 0, 0}, {1, 1, 1}, Quat::Euler(45, 0, 0)),
         Box({0, 2.93f, 0}, {1, 1, 1}, Quat::Euler(0, 0, 45)), false},
        {"edge-edge crossing", Box({0, 0, 0}, {1, 1, 1}, Quat::Euler(45, 0, 0)),
         Box({0, 2.7f, 0}, {1, 1, 1}, Quat::Euler(0, 0, 45)), true},
        {"sphere near a corner, outside", query, Sphere({3.8f, 3.3f, 0}, 1.0f), false},
        {"sphere over a corner", query, Sphere({3.6f, 3.1f, 0}, 1.0f), true},
        {"capsule lying beside", query, Capsule({0, 0, 5.4f}, 0.5f, 2, 0), true},
        {"capsule lying beyond", query, Capsule({0, 0, 5.6f}, 0.5f, 2, 0), false},
        {"capsule crossing the box", query, Capsule({0, 0, 0}, 0.1f, 10, 2), true},
        {"capsule along a corner diagonal, outside", query, Capsule({4, 3.5f, 0}, 0.3f, 1, 0, Quat::Euler(0, 0, 45)),
         false},
        {"spheres touching", Sphere({0, 0, 0}, 1), Sphere({2, 0, 0}, 1), true},
        {"spheres apart", Sphere({0, 0, 0}, 1), Sphere({2.1f, 0, 0}, 1), false},
        {"sphere at a capsule's side", Sphere({0, 1.4f, 0}, 0.5f), Capsule({0, 0, 0}, 1, 2, 0), true},
        {"sphere beyond a capsule's cap", Sphere({3.6f, 0, 0}, 0.5f), Capsule({0, 0, 0}, 1, 2, 0), false},
        {"crossed capsules", Capsule({0, 0, 0}, 0.2f, 2, 0), Capsule({0, 0.3f, 0}, 0.2f, 2, 2), true},
        {"parallel capsules apart", Capsule({0, 0, 0}, 0.2f, 2, 0), Capsule({0, 0.5f, 0}, 0.2f, 2, 0), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Overlaps(c.a, c.b), c.overlaps) << c.name;
        // A mixed pair such as box and sphere has to give the same answer whichever comes first.
        EXPECT_EQ(Overlaps(c.b, c.a), c.overlaps) << c.name << " (swapped)";
    }
}
