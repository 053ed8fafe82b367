#pragma once
#include <vector>

#include "racers/autopilot/TrackItem.h"

/// The racer as the planner needs it: where it is, how fast it runs, how wide it is and what it holds.
struct RacerView {
    float x = 0;
    float z = 0;
    float forwardSpeed = 5;   ///< world z velocity, units per second
    float halfWidth = 0.5f;   ///< half of its trigger volume's extent along x
    float halfDepth = 0.5f;   ///< half of its trigger volume's extent along z
    float lateralLimit = 13;  ///< the steering's +-x limit
    bool hasCarBody = false;
    bool hasTires = false;
    bool hasParamotor = false;
    bool hasSaw = false;
};

/// Whether meeting an item of `kind` now would add something the racer lacks.
[[nodiscard]] bool IsUsefulPickup(TrackItemKind kind, const RacerView& racer);

/// Chooses the lateral position to steer to: it scores lanes across the track by the obstacles and useful pickups
/// ahead, taking into account how far the racer can move sideways before it reaches each of them.
class AutopilotPlanner {
public:
    struct Settings {
        float lookaheadSeconds = 1.2f;
        float minLookahead = 12.0f;   ///< world units
        float lateralSpeed = 90.0f;   ///< how fast the racer can be moved sideways, units per second
        float obstacleMargin = 0.4f;  ///< clearance kept beyond touching
        float laneStep = 0.25f;
    };

    AutopilotPlanner() = default;
    explicit AutopilotPlanner(Settings settings) : settings_(settings) {}

    /// The x to steer toward, within the lateral limit; the current x when nothing ahead matters.
    [[nodiscard]] float ChooseTargetX(const RacerView& racer, const std::vector<TrackItem>& items) const;
    /// How far ahead (world z) items are considered at the racer's speed.
    [[nodiscard]] float Horizon(const RacerView& racer) const;
    [[nodiscard]] const Settings& GetSettings() const { return settings_; }

private:
    /// An item that can change a lane's cost, with what does not depend on the lane worked out once.
    struct AheadItem {
        float reachAtStart;  ///< how far sideways the racer can move before the volumes touch
        float reachAtEnd;    ///< and before they part
        float urgency;       ///< weight by nearness
        float x;             ///< the item's x
        float reach;         ///< the item's and the racer's half widths together
        bool obstacle;       ///< else a useful pickup
    };

    /// The items within the horizon that are obstacles or useful pickups, in the order given.
    void CollectAhead(const RacerView& racer, const std::vector<TrackItem>& items, float horizon) const;
    [[nodiscard]] float LaneCost(float lane, const RacerView& racer) const;

    Settings settings_;
    mutable std::vector<AheadItem> ahead_;  ///< scratch of ChooseTargetX, kept to spare the allocation
};
