#pragma once
#include "platform/core/Scene.h"
#include "platform/core/World.h"

namespace app {

/// Builds the built-in demo race into a new scene "Demo": ground, a curving track, two capsule racers (the player
/// steered by dragging, an AI weaving), obstacles, a finish line, a following camera, the start screen, a HUD and a
/// result screen whose button starts the next race. It needs the world's TouchService; sounds play through the
/// world's AudioOutput when there is one.
platform::Scene& BuildDemoScene(platform::World& world);

}  // namespace app
