/*
 * Registers the light's colour, intensity and ambient colour with reflection, so they can be
 * reached by name.
 */
#include "platform/render/DirectionalLight.h"
#include "platform/reflect/TypeBuilder.h"

RACER_DEFINE_TYPE(platform::DirectionalLight, "DirectionalLight") {
    type.Field("color", &platform::DirectionalLight::color);
    type.Field("intensity", &platform::DirectionalLight::intensity);
    type.Field("ambientColor", &platform::DirectionalLight::ambientColor);
}
