#include "racers/autopilot/AutopilotPlanner.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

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

bool Touches(float racerX, const RacerView& racer, const TrackItem& item) {
    return std::fabs(racerX - item.position.x) < racer.halfWidth + item.halfWidth;
}

}  // namespace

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
        bool (*ok)(float targetX, const RacerView& racer, const std::vector<TrackItem>& items);
    };
    const Case cases[] = {
        {"nothing ahead: stays", {}, [](float x, const RacerView&, const std::vector<TrackItem>&) { return x == 0; }},
        {"a tire to the right",
         {Item(TrackItemKind::Tire, 6, 8)},
         [](float x, const RacerView& r, const std::vector<TrackItem>& i) { return Touches(x, r, i[0]); }},
        {"an obstacle straight ahead",
         {Item(TrackItemKind::Obstacle, 0, 6)},
         [](float x, const RacerView& r, const std::vector<TrackItem>& i) {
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

TEST(AutopilotPlannerTest, DoesNotCrossAnObstacleItIsStillPassing) {
    const AutopilotPlanner planner;
    RacerView racer = Walking(-3, 0);
    racer.forwardSpeed = 30;
    // The crate beside the racer is still within reach along z; the saw ahead is worth going for only afterwards.
    RacerView driving = racer;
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
