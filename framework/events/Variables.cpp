#include "framework/events/Variables.h"
#include "platform/reflect/TypeBuilder.h"

namespace ZentroFramework::Events {

RACER_DEFINE_TYPE(ZentroFramework::Events::BaseVariable<>, "BaseVariable") {}

// Content writes variables through "SetValue" (the value, clamped or refused as the variable says, then a raise) and
// "SetValueFrom" (another variable of the same type); "Raise" comes from the event base.
#define ZENTRO_DEFINE_VARIABLE(Name, Payload)                                                                      \
    RACER_DEFINE_TYPE(ZentroFramework::Events::Name, #Name) {                                                      \
        type.Field("_value", &Name::_value);                                                                       \
        type.Field("_readOnly", &Name::_readOnly);                                                                 \
        type.Field("_raiseWarning", &Name::_raiseWarning);                                                         \
        type.Field("_isClamped", &Name::_isClamped);                                                               \
        type.Field("_minClampedValue", &Name::_minClampedValue);                                                   \
        type.Field("_maxClampedValue", &Name::_maxClampedValue);                                                   \
        type.Operation("SetValue", static_cast<void (BaseVariable<Payload>::*)(const Payload&)>(&Name::SetValue)); \
        type.Operation("SetValueFrom", &Name::SetValueFrom);                                                       \
    }

#define ZENTRO_DEFINE_VARIABLE_OF(Prefix, Payload, PayloadName, VariableKind) \
    ZENTRO_DEFINE_VARIABLE(Prefix##Variable, Payload)
ZENTRO_EVENT_PAYLOADS(ZENTRO_DEFINE_VARIABLE_OF)
ZENTRO_VARIABLE_ONLY_PAYLOADS(ZENTRO_DEFINE_VARIABLE_OF)
#undef ZENTRO_DEFINE_VARIABLE_OF
ZENTRO_DEFINE_VARIABLE(TransformVariable, platform::Ref<platform::SceneObject>)

}  // namespace ZentroFramework::Events
