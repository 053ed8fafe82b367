/*
 * Registers the graphic base for reflection as an abstract type, with its colour and raycast flag.
 */
#include "platform/ui/Graphic.h"
#include "platform/reflect/TypeBuilder.h"

RACER_DEFINE_TYPE(platform::Graphic, "Graphic") {
    type.Abstract();
    type.Field("color", &platform::Graphic::color);
    type.Field("raycastTarget", &platform::Graphic::raycastTarget);
    type.Operation("SetColor", &platform::Graphic::SetColor);
}
