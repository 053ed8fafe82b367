/*
 * Registers SceneReference with the reflection system, exposing its name field.
 */
#include "platform/core/SceneReference.h"
#include "platform/reflect/TypeBuilder.h"

RACER_DEFINE_TYPE(platform::SceneReference, "SceneReference") { type.Field("name", &platform::SceneReference::name); }
