#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class Text;
}

namespace GameAssets::Scripts::UI {

/// Writes why the player lost into the loss screen's text: reaching a line the other crew had already touched
/// (`lineText`, where "{opponent}" becomes the name the opponent shows, or `unnamedOpponent` without one), or an
/// obstacle hit with nothing left to lose. Watches the finish line and the player racer from its first frame, when
/// the level scene is loaded too.
class LossReasonLabel final : public platform::Component {
    RACER_OBJECT(LossReasonLabel, platform::Component)

public:
    /// Finds the first `Finish` and `Player` and listens to them for the object's lifetime.
    void Start() override;

    [[nodiscard]] const std::string& LineText() const { return lineText; }
    /// `lineText` with the opponent's current name filled in.
    [[nodiscard]] std::string LineReason() const;
    [[nodiscard]] const std::string& ObstacleText() const { return obstacleText; }

private:
    void Show(const std::string& reason);

    platform::Ref<platform::Text> text;
    std::string lineText = "{opponent} got there first";
    std::string unnamedOpponent = "The other crew";
    std::string obstacleText = "Out of parts";
};

}  // namespace GameAssets::Scripts::UI
