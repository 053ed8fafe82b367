/*
 * Exposes the private asset list to reflection under the key "managers".
 */
#include "framework/game/Managers.h"

#include "platform/reflect/TypeBuilder.h"

RACER_DEFINE_TYPE(ZentroFramework::Game::Managers, "Managers") { type.Field("managers", &Managers::managers); }
