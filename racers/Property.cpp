/*
 * Registers the opponent identity's two strings for reflection under their member names.
 */
#include "racers/Property.h"
#include "platform/reflect/TypeBuilder.h"

#include "platform/reflect/TypeInfo.h"

RACER_DEFINE_TYPE(Property, "Property") {
    type.Field("Name", &Property::Name);
    type.Field("Flag", &Property::Flag);
}
