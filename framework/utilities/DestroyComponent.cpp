/*
 * Offers a Destroy operation that authored callbacks can call by name. The target is held through
 * a Ref, so testing it just before the request also covers a component destroyed earlier.
 */
#include "framework/utilities/DestroyComponent.h"
#include "platform/reflect/TypeBuilder.h"

#include "platform/core/World.h"

RACER_DEFINE_TYPE(ZentroFramework::Game::Utilities::DestroyComponent, "DestroyComponent") {
    type.Field("componentToDestroy", &DestroyComponent::componentToDestroy);
    type.Operation("Destroy", &DestroyComponent::Destroy);
}

namespace ZentroFramework::Game::Utilities {

void DestroyComponent::Destroy() {
    if (componentToDestroy) GetWorld().Destroy(componentToDestroy.Get());
}

}  // namespace ZentroFramework::Game::Utilities
