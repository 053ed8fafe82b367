/*
 * Offers authored callbacks a Destroy operation, called by name, that removes the owning object
 * and this component along with it.
 */
#include "framework/utilities/DestroyGameObject.h"
#include "platform/reflect/TypeBuilder.h"

#include "platform/core/World.h"

RACER_DEFINE_TYPE(ZentroFramework::Game::Utilities::DestroyGameObject, "DestroyGameObject") {
    type.Operation("Destroy", &DestroyGameObject::Destroy);
}

namespace ZentroFramework::Game::Utilities {

void DestroyGameObject::Destroy() { GetWorld().Destroy(&Owner()); }

}  // namespace ZentroFramework::Game::Utilities
