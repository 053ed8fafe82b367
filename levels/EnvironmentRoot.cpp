/*
 * Defines the marker's reflected type; the empty body registers no fields.
 */
#include "levels/EnvironmentRoot.h"
#include "platform/reflect/TypeBuilder.h"

#include "levels/Level.h"

RACER_DEFINE_TYPE(GameAssets::Scripts::Level::EnvironmentRoot, "EnvironmentRoot") {}
