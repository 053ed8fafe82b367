#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "host/FirstAtLine.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/reactive/Subscription.h"

namespace platform {
class World;
}
class AIPlayer;

/// The AI racer in one trace frame.
struct OpponentFrame {
    platform::Vec3 position;
    platform::Vec3 velocity;
    std::string mode;  ///< "foot" or "driving"
    bool carBody = false;
    bool tires = false;
    bool paramotor = false;
    bool saw = false;
};

/// `"ai":{"pos":[...],"vel":[...],"mode":"foot","carBody":false,...}` with the trace's fixed decimals.
[[nodiscard]] std::string FormatOpponentFrame(const OpponentFrame& frame);

/// Watches the opponent during a simulated race: its reactions and band crossings as trace events, the crews at the
/// finish line, and whether the player lost to an obstacle. Reads nothing of the autopilot. Without an AI racer in
/// the loaded scenes it still tells the line and the obstacle loss.
class OpponentWatch {
public:
    /// `onEvent` receives each event name as it happens ("ai-took-tire:Tire1", "ai-at-line", ...).
    OpponentWatch(platform::World& world, std::function<void(std::string)> onEvent);
    ~OpponentWatch();
    OpponentWatch(const OpponentWatch&) = delete;
    OpponentWatch& operator=(const OpponentWatch&) = delete;

    [[nodiscard]] bool HasOpponent() const;
    /// The AI's displayed name, empty without an AI racer.
    [[nodiscard]] const std::string& OpponentName() const { return name_; }
    [[nodiscard]] std::optional<OpponentFrame> Snapshot() const;
    [[nodiscard]] FirstAtLine First() const { return first_; }
    /// True once the player's racer lost a hit with nothing left (before any other end of the race).
    [[nodiscard]] bool LostToObstacle() const { return lostToObstacle_; }
    /// True once the player's crew reached a line the AI had marked.
    [[nodiscard]] bool LostAtLine() const { return lostAtLine_; }

private:
    platform::Ref<AIPlayer> ai_;
    std::string name_;
    FirstAtLine first_ = FirstAtLine::Nobody;
    bool lostToObstacle_ = false;
    bool lostAtLine_ = false;
    platform::rx::CompositeSubscription subscriptions_;
};
