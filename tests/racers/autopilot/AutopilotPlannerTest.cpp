/*
 * Checks the lane planner on plain value structs, with no world or physics behind it. Item and
 * Walking build the inputs, and Touches judges whether a chosen lane meets an item. Hand-written
 * scenes state what a good choice looks like, then generated scenes compare ChooseTargetX with
 * PlainChoice, a second scorer kept here. That comparison is exact, so a change to the planner's
 * costs, window or tie rule has to be made in PlainChoice as well.
 */
#include "racers/autopilot/AutopilotPlanner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// The static counter gives each item made in the test process its own id, starting at 1. Half
// depth stays 0.7 whatever width is passed.
TrackItem Item(TrackItemKind kind, float x, float z, float halfWidth = 0.7f) {
    static uint64_t id = 1;
    return {kind, {x, 0, z}, halfWidth, 0.7f, id++};
}

RacerView Walking(float x = 0, float z = 0) {
    RacerView r;
    r.x = x;
    r.z = z;
    r.forwardSpeed = 5;
    r.halfWidth = 0.8f;
    r.halfDepth = 1.8f;
    return r;
}

// Compares x alone, as if the racer will pass the item's z in any case. With the default widths
// the limit is 0.8 + 0.7 = 1.5, so a racer at 5 meets an item at 6 and a racer at 4 does not.
bool Touches(float racerX, const RacerView& racer, const TrackItem& item) {
    return std::fabs(racerX - item.position.x) < racer.halfWidth + item.halfWidth;
}

}  // namespace

// Each view copies the one before it and adds parts. A tire is already useful on foot, while
// paramotor and saw become useful only once body and tires are both held.
TEST(AutopilotPlannerTest, UsefulnessFollowsWhatTheRacerHolds) {
    RacerView empty = Walking();
    RacerView carrying = empty;
    carrying.hasCarBody = true;
    RacerView complete = carrying;
    complete.hasTires = true;
    RacerView full = complete;
    full.hasParamotor = full.hasSaw = true;
    struct Case {
        const char* name;
        const RacerView& racer;
        bool body, tire, paramotor, saw;
    };
    const Case cases[] = {
        {"empty-handed", empty, true, true, false, false},
        {"carrying a body", carrying, false, true, false, false},
        {"complete car", complete, false, false, true, true},
        {"fully built", full, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsUsefulPickup(TrackItemKind::CarBody, c.racer), c.body);
        EXPECT_EQ(IsUsefulPickup(TrackItemKind::Tire, c.racer), c.tire);
        EXPECT_EQ(IsUsefulPickup(TrackItemKind::Paramotor, c.racer), c.paramotor);
        EXPECT_EQ(IsUsefulPickup(TrackItemKind::Saw, c.racer), c.saw);
        EXPECT_FALSE(IsUsefulPickup(TrackItemKind::Obstacle, c.racer));
    }
}

TEST(AutopilotPlannerTest, ChoosesALaneThatMeetsTheNextUsefulPickupAndMissesObstacles) {
    const AutopilotPlanner planner;
    const RacerView racer = Walking();
    struct Case {
        const char* name;
        std::vector<TrackItem> items;
        // Captureless lambdas convert to this plain function pointer, so a predicate sees the
        // scene only through its arguments.
        bool (*ok)(float targetX, const RacerView& racer, const std::vector<TrackItem>& items);
    };
    // Predicates accept every lane that would do instead of one exact x. For the tire behind a
    // cone only the cone is checked, so giving up the tire is allowed.
    const Case cases[] = {
        {"nothing ahead: stays", {}, [](float x, const RacerView&, const std::vector<TrackItem>&) { return x == 0; }},
        {"a tire to the right",
         {Item(TrackItemKind::Tire, 6, 8)},
         [](float x, const RacerView& r, const std::vector<TrackItem>& i) { return Touches(x, r, i[0]); }},
        {"an obstacle straight ahead",
         {Item(TrackItemKind::Obstacle, 0, 6)},
         [](float x, const RacerView& r, const std::vector<TrackItem>& i) {
             // Clearing the cone takes an offset of at least 1.5; the bound of 4 rejects a
             // needlessly wide swerve.
             return !Touches(x, r, i[0]) && std::fabs(x) < 4;
         }},
        {"a tire behind a cone",
         {Item(TrackItemKind::Obstacle, 5, 6), Item(TrackItemKind::Tire, 5, 10)},
         [](float x, const RacerView& r, const std::vector<TrackItem>& i) { return !Touches(x, r, i[0]); }},
        {"a saw is no use on foot",
         {Item(TrackItemKind::Saw, -7, 8)},
         [](float x, const RacerView&, const std::vector<TrackItem>&) { return x == 0; }},
        {"beyond the horizon",
         {Item(TrackItemKind::Tire, 9, 80)},
         [](float x, const RacerView&, const std::vector<TrackItem>&) { return x == 0; }},
        {"a wide barrier",
         {Item(TrackItemKind::Obstacle, 1, 7, 1.5f)},
         [](float x, const RacerView& r, const std::vector<TrackItem>& i) { return !Touches(x, r, i[0]); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float target = planner.ChooseTargetX(racer, c.items);
        EXPECT_TRUE(c.ok(target, racer, c.items)) << "target " << target;
        EXPECT_LE(std::fabs(target), racer.lateralLimit);
    }
}

// The half depths add up to 0.7 + 1.8 = 2.5, so a crate at z 1 overlaps the racer's z from -1.5 to
// 3.5 and still blocks the way at z 0.
TEST(AutopilotPlannerTest, DoesNotCrossAnObstacleItIsStillPassing) {
    const AutopilotPlanner planner;
    RacerView racer = Walking(-3, 0);
    racer.forwardSpeed = 30;
    // The crate beside the racer is still within reach along z; the saw ahead is worth going for only afterwards.
    RacerView driving = racer;
    // Without both parts the saw would be useless, and nothing would tempt the racer across the
    // crate.
    driving.hasCarBody = driving.hasTires = true;
    const std::vector<TrackItem> items{Item(TrackItemKind::Obstacle, 0, 1), Item(TrackItemKind::Saw, 6, 30)};
    const float target = planner.ChooseTargetX(driving, items);
    EXPECT_LT(target, -0.7f - driving.halfWidth) << "target " << target;
}

TEST(AutopilotPlannerTest, TheHorizonGrowsWithSpeed) {
    const AutopilotPlanner planner;
    RacerView slow = Walking();
    RacerView fast = Walking();
    fast.forwardSpeed = 40;
    EXPECT_FLOAT_EQ(planner.Horizon(slow), planner.GetSettings().minLookahead);
    EXPECT_FLOAT_EQ(planner.Horizon(fast), 40 * planner.GetSettings().lookaheadSeconds);
}

namespace {

/// The choice written out plainly: every lane scored against every item, the window and usefulness asked each time.
float PlainChoice(const AutopilotPlanner& planner, const RacerView& racer, const std::vector<TrackItem>& items) {
    const AutopilotPlanner::Settings& settings = planner.GetSettings();
    const float horizon = planner.Horizon(racer);
    auto laneCost = [&](float lane) {
        // The floor of 1 keeps the division in xAt finite at a standstill, and the absolute value
        // covers reversing.
        const float speed = std::max(1.0f, std::fabs(racer.forwardSpeed));
        const float shift = lane - racer.x;
        float cost = 0.02f * std::fabs(shift);
        for (const TrackItem& item : items) {
            const float reachDepth = item.halfDepth + racer.halfDepth;
            // Distance to travel until the two boxes begin to overlap along z; toEnd is where they
            // part. An item 8 ahead with a reach of 2.5 gives 5.5 and 10.5. A negative start with
            // a positive end means the racer is beside it now.
            const float toStart = item.position.z - racer.z - reachDepth;
            const float toEnd = toStart + 2.0f * reachDepth;
            if (toEnd < 0 || toStart > horizon) continue;
            auto xAt = [&](float distance, float speedFactor) {
                const float reach = settings.lateralSpeed * speedFactor * std::max(distance, 0.0f) / speed;
                return racer.x + std::clamp(shift, -reach, reach);
            };
            // Sideways speed is taken low on entry and high on exit, so the span between x0 and x1
            // covers both a slow and a quick lane change. Beside an item the entry reach is 0 and
            // x0 is the racer's present x.
            const float x0 = xAt(toStart, 0.8f), x1 = xAt(toEnd, 1.5f);
            const float nearest = std::clamp(item.position.x, std::min(x0, x1), std::max(x0, x1));
            const float gap = std::fabs(nearest - item.position.x) - (item.halfWidth + racer.halfWidth);
            // Falls from 1 at contact to 0.5 at 10 ahead and 0.25 at 30.
            const float urgency = 1.0f / (1.0f + std::max(toStart, 0.0f) / 10.0f);
            if (item.kind == TrackItemKind::Obstacle) {
                const float clearance = gap - settings.obstacleMargin;
                // Overlap, margin included, costs 100 to 300 times urgency. A single pickup earns
                // at most 60 times urgency, so at equal distance it cannot pay for a hit.
                if (clearance < 0) cost += 100.0f * urgency * (1.0f + std::min(-clearance, 2.0f));
                else if (clearance < 1.0f) cost += 2.0f * urgency * (1.0f - clearance);
            } else if (IsUsefulPickup(item.kind, racer)) {
                // An overlap deeper than 0.2 is required, so a graze earns nothing. Ending on the
                // item's centre earns 60 times urgency, ending 1 beside it 45.
                if (gap < -0.2f) cost -= 30.0f * urgency * (1.0f + 1.0f / (1.0f + std::fabs(x1 - item.position.x)));
            }
        }
        return cost;
    };
    const float limit = std::max(0.0f, racer.lateralLimit);
    // Scoring the present lane first lets it win when no other lane is better.
    float best = std::clamp(racer.x, -limit, limit);
    float bestCost = laneCost(best);
    const float step = std::max(0.05f, settings.laneStep);
    // Rounding down keeps the last lane inside the limit: limit 1 and step 0.3 give 6, and the
    // lanes run from -1 to 0.8.
    const int lanes = static_cast<int>(std::floor(2.0f * limit / step));
    for (int i = 0; i <= lanes; ++i) {
        const float lane = -limit + step * static_cast<float>(i);
        const float cost = laneCost(lane);
        // Costs within 1e-4 count as equal, and the lane nearer the racer then wins.
        if (cost < bestCost - 1e-4f ||
            (std::fabs(cost - bestCost) <= 1e-4f && std::fabs(lane - racer.x) < std::fabs(best - racer.x))) {
            best = lane;
            bestCost = cost;
        }
    }
    return best;
}

}  // namespace

TEST(AutopilotPlannerTest, ChoosesExactlyTheLaneThatScoringEveryItemForEveryLaneChooses) {
    uint32_t state = 12345;
    auto next = [&state](float lo, float hi) {
        // Unsigned overflow wraps by definition. The top 24 bits fit a float exactly, so the
        // fraction stays below 1 and next(0, 4.99f) can index the five kinds.
        state = state * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    };
    const TrackItemKind kinds[] = {TrackItemKind::Obstacle, TrackItemKind::CarBody, TrackItemKind::Tire,
                                   TrackItemKind::Paramotor, TrackItemKind::Saw};
    AutopilotPlanner planner;
    std::vector<TrackItem> items;
    int moved = 0;
    for (int scene = 0; scene < 300; ++scene) {
        RacerView racer = Walking(next(-12, 12), next(0, 300));
        // The range includes reversing and near standstill, where the speed floor applies.
        racer.forwardSpeed = next(-2, 30);
        racer.hasCarBody = next(0, 1) < 0.5f;
        racer.hasTires = next(0, 1) < 0.5f;
        racer.hasParamotor = next(0, 1) < 0.3f;
        items.clear();
        const int count = static_cast<int>(next(0, 25));
        for (int i = 0; i < count; ++i)
            items.push_back(Item(kinds[static_cast<int>(next(0, 4.99f))], next(-13, 13), racer.z + next(-10, 50),
                                 next(0.2f, 1.5f)));
        const float expected = PlainChoice(planner, racer, items);
        const float got = planner.ChooseTargetX(racer, items);
        EXPECT_EQ(got, expected) << "scene " << scene;
        if (got != racer.x) ++moved;
    }
    EXPECT_GT(moved, 100);  // the scenes make the planner steer, not just hold its lane
}
