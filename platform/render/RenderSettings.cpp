/*
 * Registers the type with the reflection system, binding each of its four sky and fog values twice
 * under string names: as a field that points straight at the member, and as an operation that
 * calls the setter.
 */
#include "platform/render/RenderSettings.h"
#include "platform/reflect/TypeBuilder.h"

RACER_DEFINE_TYPE(platform::RenderSettings, "RenderSettings") {
    type.Field("horizonColor", &platform::RenderSettings::horizonColor);
    type.Field("zenithColor", &platform::RenderSettings::zenithColor);
    type.Field("gradientExponent", &platform::RenderSettings::gradientExponent);
    type.Field("fogDensity", &platform::RenderSettings::fogDensity);
    type.Operation("SetHorizonColor", &platform::RenderSettings::SetHorizonColor);
    type.Operation("SetZenithColor", &platform::RenderSettings::SetZenithColor);
    type.Operation("SetGradientExponent", &platform::RenderSettings::SetGradientExponent);
    type.Operation("SetFogDensity", &platform::RenderSettings::SetFogDensity);
}
