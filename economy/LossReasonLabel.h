#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/reactive/Subscription.h"

namespace platform {
class Text;
}

namespace GameAssets::Scripts::UI {

/// Writes why the player lost into the loss screen's text: reaching a line the other crew had already touched
/// (`lineText`, where "{opponent}" becomes the name the opponent shows, or `unnamedOpponent` without one), or an
/// obstacle hit with nothing left to lose. Watches the finish line and the player racer once they are in the world:
/// from its first frame, or from the frame the level scene arrives when it loads after the label's own scene.
class LossReasonLabel final : public platform::Component {
    RACER_OBJECT(LossReasonLabel, platform::Component)

public:
    /// Finds the first `Finish` and `Player` and listens to them for the object's lifetime; one not there yet is
    /// looked for again every frame until it is.
    void Start() override;
    /// Whether the label listens to a finish line and to a player racer.
    [[nodiscard]] bool WatchesFinish() const { return watchesFinish_; }
    [[nodiscard]] bool WatchesPlayer() const { return watchesPlayer_; }

    [[nodiscard]] const std::string& LineText() const { return lineText; }
    /// `lineText` with the opponent's current name filled in.
    [[nodiscard]] std::string LineReason() const;
    [[nodiscard]] const std::string& ObstacleText() const { return obstacleText; }

private:
    /// Subscribes to the finish line and the player racer not yet watched, when they are in the world.
    void Watch();
    void Show(const std::string& reason);

    platform::Ref<platform::Text> text;
    std::string lineText = "{opponent} got there first";
    std::string unnamedOpponent = "The other crew";
    std::string obstacleText = "Out of parts";
    bool watchesFinish_ = false;
    bool watchesPlayer_ = false;
    platform::rx::Subscription waiting_;
};

}  // namespace GameAssets::Scripts::UI
