/*
 * Asks the world once, at start, to destroy the owning object after the authored delay; the
 * component itself keeps no timer.
 */
#include "framework/utilities/DestroyAfter.h"
#include "platform/reflect/TypeBuilder.h"

#include "platform/core/World.h"

RACER_DEFINE_TYPE(ZentroFramework::Game::Utilities::DestroyAfter, "DestroyAfter") {
    type.Field("delay", &DestroyAfter::delay);
}

namespace ZentroFramework::Game::Utilities {

void DestroyAfter::Start() { GetWorld().Destroy(&Owner(), delay); }

}  // namespace ZentroFramework::Game::Utilities
