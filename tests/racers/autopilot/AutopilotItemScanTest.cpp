// The autopilot looks only at the stretch of track near the racer; what it collects must be exactly what a plain
// walk of the whole scene graph finds there, while items move, switch off and on, change parent, go and come.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/tween/TweenSystem.h"
#include "racers/autopilot/Autopilot.h"
#include "tests/racers/RaceSceneFixture.h"

using race_test::kCarBody;
using race_test::kCone;
using race_test::kTire;
using race_test::RaceScene;

namespace {

/// The reference: every tagged object outside the racer, in walk order, active, with its z in `window`, and how far
/// its enabled volumes reach along x and z.
void ScanAll(const platform::SceneObject& object, const platform::SceneObject& racer, platform::Vec2 window,
             std::vector<TrackItem>& out) {
    // Leaves out the racer and everything below it, so parts already mounted on the car do not
    // count as items on the track.
    if (&object == &racer) return;
    TrackItemKind kind;
    const platform::Vec3 p = object.Position();
    // The range test is written as a negation on purpose of NaN: both comparisons are false for
    // it, so an item at no number counts as inside. Writing z >= x && z <= y would drop it. Both
    // ends of the window belong to it.
    if (TrackItemKindFromTag(object.Tag(), kind) && !(p.z < window.x || p.z > window.y) && object.ActiveInHierarchy()) {
        // -1 means that no volume has been measured yet; a real reach cannot be negative.
        float reachX = -1, reachZ = -1;
        for (const auto& component : object.Components()) {
            const auto* collider = dynamic_cast<const platform::Collider*>(component.get());
            if (!collider || !collider->Enabled()) continue;
            const platform::ColliderShape shape = collider->Shape();
            const platform::Vec3 scale = object.LossyScale();
            float hx = 0, hz = 0;
            if (shape.kind == platform::ColliderShape::Kind::Box) {
                hx = shape.halfExtents.x, hz = shape.halfExtents.z;
            } else if (shape.kind == platform::ColliderShape::Kind::Sphere) {
                hx = hz = shape.radius;
            } else if (shape.kind == platform::ColliderShape::Kind::Capsule) {
                // A capsule is never shorter than its own ball: radius 1 with height 1 gives half
                // 1, not 0.5. Only the axis it lies along gets this length, so an upright one
                // reaches just its radius in x and z.
                const float half = std::max(shape.radius, shape.height * 0.5f);
                hx = shape.axis == 0 ? half : shape.radius;
                hz = shape.axis == 2 ? half : shape.radius;
            } else {
                continue;
            }
            const platform::Vec3 centre = collider->WorldCenter();
            // Reach is measured from the object's position, so an off-centre volume counts its
            // offset too: a centre 1 to the side with half size 2 at scale 1.5 gives 1 + 3 = 4.
            // The absolute scale keeps mirrored objects positive, and the widest of several
            // volumes wins.
            reachX = std::max(reachX, std::fabs(centre.x - p.x) + hx * std::fabs(scale.x));
            reachZ = std::max(reachZ, std::fabs(centre.z - p.z) + hz * std::fabs(scale.z));
        }
        // Without a usable volume, for instance when its collider is switched off, an item counts
        // as 0.5 in both directions. The width alone decides this, and the depth is replaced with
        // it.
        if (reachX <= 0) reachX = reachZ = 0.5f;
        out.push_back({kind, p, reachX, reachZ, object.InstanceId()});
    }
    // Children are visited even when the object itself was rejected, since an item near the racer
    // may hang under one far away. Parents come before children, and the comparison depends on
    // that order.
    for (const auto& child : object.Children()) ScanAll(*child, racer, window, out);
}

// Text for failure messages: id, z and the two reaches of each item.
std::string Describe(const std::vector<TrackItem>& items) {
    std::string s;
    for (const TrackItem& i : items)
        s += std::to_string(i.id) + "@" + std::to_string(i.position.z) + "(" + std::to_string(i.halfWidth) + "," +
             std::to_string(i.halfDepth) + ") ";
    return s.empty() ? "none" : s;
}

/// Bit for bit, so that an item at no number (NaN) equals itself and -0 differs from 0.
bool Same(const std::vector<TrackItem>& a, const std::vector<TrackItem>& b) {
    auto bits = [](float f) { return std::bit_cast<uint32_t>(f); };
    // Passing both ends of each list makes a different length unequal too. The order counts as
    // well, so the same items found in another order are a mismatch.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [&](const TrackItem& x, const TrackItem& y) {
        return x.kind == y.kind && x.id == y.id && bits(x.position.x) == bits(y.position.x) &&
               bits(x.position.y) == bits(y.position.y) && bits(x.position.z) == bits(y.position.z) &&
               bits(x.halfWidth) == bits(y.halfWidth) && bits(x.halfDepth) == bits(y.halfDepth);
    });
}

/// A change made to the race between two frames, at `frame`.
struct Change {
    // Counted from 0 at the start of the comparison run, not from the start of the game. The
    // change is applied just before that frame runs.
    int frame;
    std::function<void(RaceScene&)> apply;
};

/// Runs `frames` frames of a race under the autopilot with `changes`, comparing what the autopilot collected with
/// the reference walk at the very moment it collected; returns how many frames had items in view.
int RaceAndCompare(RaceScene& race, const std::vector<Change>& changes, int frames) {
    auto autopilot = Autopilot::Install(race.World(), 1, 1);
    EXPECT_NE(autopilot, nullptr);
    if (!autopilot) return 0;
    std::vector<TrackItem> expected;
    bool checked = false;
    // Runs right after the autopilot's own poll in the same frame, so both see the scene in one state.
    auto reference = race.Touch().AddInputSource([&] {
        expected.clear();
        // Takes the window from the autopilot instead of working it out again, so the comparison
        // is about which items are found inside it, not about where it lies.
        const platform::Vec2 window = autopilot->LastWindow();
        for (size_t s = 0; s < race.World().SceneCount(); ++s)
            for (const auto& root : race.World().SceneAt(s).RootObjects())
                ScanAll(*root, race.player->Owner(), window, expected);
        // A window of no length means that the autopilot collected nothing in this frame, and the
        // comparison is skipped.
        checked = window.x != window.y;
    });
    int inView = 0;
    for (int frame = 0; frame < frames; ++frame) {
        for (const Change& change : changes)
            if (change.frame == frame) change.apply(race);
        // Cleared before each frame, so that a frame in which the reference does not run is not
        // compared using the result of an earlier one.
        checked = false;
        race.Frame();
        if (!checked) continue;  // the press frame collects nothing yet
        const std::vector<TrackItem>& got = autopilot->CollectedItems();
        EXPECT_TRUE(Same(got, expected)) << "frame " << frame << ": collected " << Describe(got)
                                         << "; a full walk finds " << Describe(expected);
        // Stops at the first difference, as later frames would most likely repeat it and bury the
        // useful message.
        if (!Same(got, expected)) return inView;
        if (!got.empty()) ++inView;
    }
    // The callback refers to local variables here, while the race lives on in the caller, so it is
    // removed before they go.
    reference.Dispose();
    return inView;
}

// The position is set after the parent, so it is a place in the world: an object spawned under a
// far item can still stand next to the racer. The 2 by 2 box gives a reach of 1 in x and z at unit
// scale.
platform::SceneObject& Spawn(RaceScene& race, const char* tag, platform::Vec3 at, platform::SceneObject* parent) {
    platform::SceneObject& o = race.World().CreateObject("Spawned", parent);
    o.SetTag(tag);
    o.SetPosition(at);
    auto& box = o.AddComponent<platform::BoxCollider>();
    box.SetSize({2, 1, 2});
    box.SetTrigger(true);
    return o;
}

}  // namespace

TEST(AutopilotItemScanTest, CollectsWhatAFullWalkFindsWhileItemsChangeDuringTheRace) {
    struct Case {
        const char* name;
        std::vector<Change> changes;
    };
    // Declared before the cases because the changes stored in them capture it by reference and
    // call it later, during the race.
    auto find = [](RaceScene& race, const char* name) -> platform::SceneObject& {
        platform::SceneObject* o = race.Find(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    };
    const std::vector<Case> cases = {
        {"nothing changes", {}},
        {"a far obstacle slides on a tween into the stretch ahead",
         {{20,
           [&](RaceScene& r) {
               // Takes 60 frames from frame 20 on, so the cone crosses the far edge of the window
               // while moving and not in a single step.
               platform::tween::LocalMove(find(r, "FarCone"), {1, 0, 30}, 1.0f);
           }}}},
        {"a near obstacle slides away on a tween, out of the stretch ahead",
         {{40,
           [&](RaceScene& r) {
               platform::tween::LocalMove(find(r, "NearCone"), {0, 0, 400}, 0.5f);
           }}}},
        {"a far item jumps next to the racer without a tween",
         {{50,
           [&](RaceScene& r) {
               // A single write with no tween behind it: the item is far away in one frame and 12
               // units ahead in the next.
               find(r, "FarTire").SetPosition({-3, 0, r.Z() + 12});
           }}}},
        {"an item's parent moves, taking it along",
         {{10,
           [&](RaceScene& r) {
               platform::SceneObject& carrier = r.World().CreateObject("Carrier");
               carrier.SetPosition({0, 0, 300});
               find(r, "FarTire").SetParent(&carrier, true);
           }},
          {30,
           [&](RaceScene& r) {
               // Only the carrier is tweened, from z 300 to -260. The tire's local position never
               // changes, so its movement can be noticed only through its parent.
               platform::tween::LocalMove(find(r, "Carrier"), {0, 0, -260}, 1.0f);
           }}}},
        {"an item is switched off, then on again",
         {{15, [&](RaceScene& r) { find(r, "NearTire").SetActive(false); }},
          {70, [&](RaceScene& r) { find(r, "NearTire").SetActive(true); }}}},
        {"an item's parent is switched off",
         {{15,
           [&](RaceScene& r) {
               platform::SceneObject& holder = r.World().CreateObject("Holder");
               find(r, "NearCone").SetParent(&holder, true);
               // The cone's own flag stays on; it drops out because an ancestor is inactive.
               holder.SetActive(false);
           }}}},
        {"an item is destroyed", {{35, [&](RaceScene& r) { r.World().Destroy(&find(r, "NearCone")); }}}},
        {"items are spawned near and far, at the root and under another item",
         {{25,
           [&](RaceScene& r) {
               Spawn(r, "Obstacle", {2, 0, r.Z() + 15}, nullptr);
           }},
          {45,
           [&](RaceScene& r) {
               Spawn(r, "CarTire", {-2, 0, 500}, nullptr);
           }},
          {55,
           [&](RaceScene& r) {
               // The new item is 20 units ahead of the racer while its parent waits at z 350, so a
               // search that skips the children of far objects would miss it.
               Spawn(r, "Saw", {0, 0, r.Z() + 20}, &find(r, "FarCone"));
           }}}},
        {"an item loses its tag, another object gains one",
         {{20, [&](RaceScene& r) { find(r, "NearTire").SetTag("Untagged"); }},
          {40, [&](RaceScene& r) { find(r, "Ground").SetTag("Obstacle"); }}}},
        {"an item gains a wider volume, then loses its own",
         {{20,
           [&](RaceScene& r) {
               // The item now has two volumes, and the larger reach counts in each direction: this
               // box gives 3 in x and 1.5 in z at unit scale.
               auto& wide = find(r, "NearTire").AddComponent<platform::BoxCollider>();
               wide.SetSize({6, 1, 3});
               wide.SetTrigger(true);
           }},
          {150, [&](RaceScene& r) { r.World().Destroy(find(r, "NearTire").GetComponent<platform::Collider>()); }}}},
        {"an item stands at no number, then comes back",
         {{20,
           [&](RaceScene& r) {
               // NaN passes the window test of the reference, so the cone must be collected
               // wherever the racer is. The Marker made at frame 30 changes the scene while the
               // cone is in this state.
               find(r, "NearCone").SetPosition({0, 0, std::nanf("")});
           }},
          {30, [&](RaceScene& r) { r.World().CreateObject("Marker"); }},
          {60,
           [&](RaceScene& r) {
               find(r, "NearCone").SetPosition({0, 0, 25});
           }},
          {70, [&](RaceScene& r) { r.World().CreateObject("Marker"); }}}},
        {"an item's volume is switched off and grows",
         {{20, [&](RaceScene& r) { find(r, "NearCone").GetComponent<platform::Collider>()->SetEnabled(false); }},
          {50, [&](RaceScene& r) { find(r, "NearCone").GetComponent<platform::Collider>()->SetEnabled(true); }},
          {60,
           [&](RaceScene& r) {
               // By now the collider is on again, so the scale triples the reach in x and z. While
               // it was off, from frame 20 to 50, the cone counted as 0.5 each way.
               find(r, "NearCone").SetLocalScale({3, 1, 3});
           }}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The near items are met early in the race, and the far ones start well ahead, so each
        // change can carry an item into the window or out of it. A fresh race per case keeps one
        // change from affecting the next.
        RaceScene race({{"NearCone", kCone, 0, 25},
                        {"NearTire", kTire, 4, 30},
                        {"NearBody", kCarBody, -4, 60},
                        {"FarCone", kCone, 2, 350},
                        {"FarTire", kTire, -2, 420}});
        // Long enough for the racer to reach and pass the near items, so that every window holds some.
        EXPECT_GT(RaceAndCompare(race, c.changes, 900), 100)
            << "the racer must meet items for the comparison to show anything";
    }
}
