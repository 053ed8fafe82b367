/*
 * Fades a set of graphics by comparing two distances from the rendering camera. Awake records the
 * graphics and their alphas in two lists that share an index; LateUpdate asks Wanted for a target
 * of 0 or 1 and moves visibility_ toward it, and Apply writes the result to the graphics. Awake
 * has to see the alphas before a fade changes them, as they are the full-strength values from then
 * on.
 */
#include "economy/OpponentTagVisibility.h"

#include <algorithm>

#include "platform/core/FindComponents.h"
#include "platform/core/World.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/render/Camera.h"
#include "platform/render/VirtualCameraBrain.h"
#include "platform/ui/Graphic.h"
#include "racers/Player.h"

RACER_DEFINE_TYPE(GameAssets::Scripts::UI::OpponentTagVisibility, "OpponentTagVisibility") {
    type.Field("racer", &OpponentTagVisibility::racer);
    type.Field("nearerMargin", &OpponentTagVisibility::nearerMargin);
    type.Field("fadeSeconds", &OpponentTagVisibility::fadeSeconds);
}

namespace GameAssets::Scripts::UI {

void OpponentTagVisibility::Awake() {
    std::vector<platform::Graphic*> found;
    Owner().GetComponentsInChildren(found, true);
    graphics_.clear();
    alphas_.clear();
    for (platform::Graphic* g : found) {
        graphics_.emplace_back(g);
        alphas_.push_back(g->GetColor().a);
    }
}

bool OpponentTagVisibility::Wanted() {
    const platform::SceneObject* opponent = racer.Get();
    if (!opponent) return true;
    // The level's racers may arrive after this scene: look for the player until there is one.
    if (!player_.Get()) {
        if (Player* player = platform::FindComponent<Player>(GetWorld())) player_ = &player->Owner();
    }
    const platform::SceneObject* player = player_.Get();
    const platform::Camera* camera = platform::FindRenderingCamera(GetWorld());
    if (!player || !camera) return true;
    const platform::Vec3 eye = camera->Owner().Position();
    // With a margin of 1, an opponent 6 m from the camera and a player 7.5 m away give 7 < 7.5, so
    // the tag hides; at exactly 7 m it stays.
    return !(Distance(opponent->Position(), eye) + nearerMargin < Distance(player->Position(), eye));
}

void OpponentTagVisibility::LateUpdate() {
    const float target = Wanted() ? 1.0f : 0.0f;
    // Exact comparison is enough because min and max below land on the target itself; from then on
    // no colours are written.
    if (visibility_ == target) return;
    // With fadeSeconds at 0.15, a frame of 0.03 seconds moves the fade by 0.2; zero or less
    // completes it in one step.
    const float step = fadeSeconds > 0 ? GetWorld().Time().deltaTime / fadeSeconds : 1.0f;
    visibility_ = target > visibility_ ? std::min(target, visibility_ + step) : std::max(target, visibility_ - step);
    Apply();
}

void OpponentTagVisibility::Apply() {
    for (size_t i = 0; i < graphics_.size(); ++i) {
        platform::Graphic* g = graphics_[i].Get();
        if (!g) continue;
        platform::Color c = g->GetColor();
        // Scales the recorded alpha, not the current one, which would shrink further with each
        // step.
        c.a = alphas_[i] * visibility_;
        g->SetColor(c);
    }
}

}  // namespace GameAssets::Scripts::UI
