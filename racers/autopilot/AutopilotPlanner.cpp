#include "racers/autopilot/AutopilotPlanner.h"

#include <algorithm>
#include <cmath>

bool IsUsefulPickup(TrackItemKind kind, const RacerView& racer) {
    const bool carComplete = racer.hasCarBody && racer.hasTires;
    switch (kind) {
        case TrackItemKind::CarBody: return !racer.hasCarBody;
        case TrackItemKind::Tire: return !racer.hasTires;
        case TrackItemKind::Paramotor: return carComplete && !racer.hasParamotor;
        case TrackItemKind::Saw: return carComplete && !racer.hasSaw;
        case TrackItemKind::Obstacle: return false;
    }
    return false;
}

float AutopilotPlanner::Horizon(const RacerView& racer) const {
    return std::max(settings_.minLookahead, std::fabs(racer.forwardSpeed) * settings_.lookaheadSeconds);
}

void AutopilotPlanner::CollectAhead(const RacerView& racer, const std::vector<TrackItem>& items, float horizon) const {
    ahead_.clear();
    // As much room as the caller gave its own list: a race frame then allocates nothing here.
    if (ahead_.capacity() < items.capacity()) ahead_.reserve(items.capacity());
    const float speed = std::max(1.0f, std::fabs(racer.forwardSpeed));
    for (const TrackItem& item : items) {
        // The volumes touch while the centres are closer than `reachDepth` along z: a window of track.
        const float reachDepth = item.halfDepth + racer.halfDepth;
        const float toStart = item.position.z - racer.z - reachDepth;
        const float toEnd = toStart + 2.0f * reachDepth;
        if (toEnd < 0 || toStart > horizon) continue;
        // Anything else adds nothing to any lane's cost.
        const bool obstacle = item.kind == TrackItemKind::Obstacle;
        if (!obstacle && !IsUsefulPickup(item.kind, racer)) continue;
        const float urgency = 1.0f / (1.0f + std::max(toStart, 0.0f) / 10.0f);
        // How far sideways the racer gets before the window opens and before it closes. Frames and physics steps
        // do not line up, so the opening is judged with a slow move and the closing with a fast one.
        auto reachBy = [&](float distance, float speedFactor) {
            return settings_.lateralSpeed * speedFactor * std::max(distance, 0.0f) / speed;
        };
        ahead_.push_back({reachBy(toStart, 0.8f), reachBy(toEnd, 1.5f), urgency, item.position.x,
                          item.halfWidth + racer.halfWidth, obstacle});
    }
}

float AutopilotPlanner::LaneCost(float lane, const RacerView& racer) const {
    const float shift = lane - racer.x;
    float cost = 0.02f * std::fabs(shift);
    for (const AheadItem& item : ahead_) {
        // Where the racer is when the window opens and when it closes, moving toward the lane.
        const float x0 = racer.x + std::clamp(shift, -item.reachAtStart, item.reachAtStart);
        const float x1 = racer.x + std::clamp(shift, -item.reachAtEnd, item.reachAtEnd);
        const float lo = std::min(x0, x1), hi = std::max(x0, x1);
        const float nearest = std::clamp(item.x, lo, hi);
        const float gap = std::fabs(nearest - item.x) - item.reach;
        if (item.obstacle) {
            const float clearance = gap - settings_.obstacleMargin;
            if (clearance < 0) cost += 100.0f * item.urgency * (1.0f + std::min(-clearance, 2.0f));
            else if (clearance < 1.0f) cost += 2.0f * item.urgency * (1.0f - clearance);
        } else {
            // Reward lanes that meet the pickup squarely, more so the nearer it is.
            if (gap < -0.2f) cost -= 30.0f * item.urgency * (1.0f + 1.0f / (1.0f + std::fabs(x1 - item.x)));
        }
    }
    return cost;
}

float AutopilotPlanner::ChooseTargetX(const RacerView& racer, const std::vector<TrackItem>& items) const {
    const float horizon = Horizon(racer);
    const float limit = std::max(0.0f, racer.lateralLimit);
    float best = std::clamp(racer.x, -limit, limit);
    CollectAhead(racer, items, horizon);
    float bestCost = LaneCost(best, racer);
    const float step = std::max(0.05f, settings_.laneStep);
    const int lanes = static_cast<int>(std::floor(2.0f * limit / step));
    for (int i = 0; i <= lanes; ++i) {
        const float lane = -limit + step * static_cast<float>(i);
        const float cost = LaneCost(lane, racer);
        // Ties go to the lane nearer the racer, so it does not wander.
        if (cost < bestCost - 1e-4f ||
            (std::fabs(cost - bestCost) <= 1e-4f && std::fabs(lane - racer.x) < std::fabs(best - racer.x))) {
            best = lane;
            bestCost = cost;
        }
    }
    return best;
}
