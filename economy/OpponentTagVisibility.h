#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class Graphic;
class SceneObject;
}  // namespace platform

namespace GameAssets::Scripts::UI {

/// Fades the opponent's world-anchored name tag out while its crew is nearer the camera than the player's by more
/// than `nearerMargin` metres, and back in once it is not: a crew behind the player's would put its tag over the
/// player's crew. Fades the alpha of the graphics under its object (over `fadeSeconds`) rather than switching them
/// off, so the frame's draw list keeps its items and whatever deactivates the tag keeps the last word. Shows the tag
/// without a rendering camera or a player racer.
class OpponentTagVisibility final : public platform::Component {
    RACER_OBJECT(OpponentTagVisibility, platform::Component)

public:
    /// Remembers the authored alpha of every graphic under this object.
    void Awake() override;
    /// Compares the two crews' distances from the camera that draws the frame and moves the fade on.
    void LateUpdate() override;

    /// How much of the tag shows, from 0 (faded out) to 1 (as authored).
    [[nodiscard]] float Visibility() const { return visibility_; }

private:
    /// Whether the tag should show this frame.
    [[nodiscard]] bool Wanted();
    void Apply();

    platform::Ref<platform::SceneObject> racer;
    float nearerMargin = 1.0f;
    float fadeSeconds = 0.15f;
    std::vector<platform::Ref<platform::Graphic>> graphics_;
    std::vector<float> alphas_;
    platform::Ref<platform::SceneObject> player_;
    float visibility_ = 1;
};

}  // namespace GameAssets::Scripts::UI
