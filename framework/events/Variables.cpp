#include "framework/events/Variables.h"
#include "platform/reflect/TypeBuilder.h"

namespace ZentroFramework::Events {

RACER_DEFINE_TYPE(ZentroFramework::Events::BaseVariable<>, "BaseVariable") {}

#define ZENTRO_DEFINE_VARIABLE(Name)                             \
    RACER_DEFINE_TYPE(ZentroFramework::Events::Name, #Name) {    \
        type.Field("_value", &Name::_value);                     \
        type.Field("_readOnly", &Name::_readOnly);               \
        type.Field("_raiseWarning", &Name::_raiseWarning);       \
        type.Field("_isClamped", &Name::_isClamped);             \
        type.Field("_minClampedValue", &Name::_minClampedValue); \
        type.Field("_maxClampedValue", &Name::_maxClampedValue); \
    }

#define ZENTRO_DEFINE_VARIABLE_OF(Prefix, Payload, PayloadName, VariableKind) ZENTRO_DEFINE_VARIABLE(Prefix##Variable)
ZENTRO_EVENT_PAYLOADS(ZENTRO_DEFINE_VARIABLE_OF)
ZENTRO_VARIABLE_ONLY_PAYLOADS(ZENTRO_DEFINE_VARIABLE_OF)
#undef ZENTRO_DEFINE_VARIABLE_OF
ZENTRO_DEFINE_VARIABLE(TransformVariable)

}  // namespace ZentroFramework::Events
