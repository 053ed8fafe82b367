/*
 * Generates one final variable class per payload by running the payload lists through a macro. The
 * list entry names the base template that supplies SetValue and Value, and the macro adds only
 * SetValueFrom.
 */
#pragma once
#include <cstdint>
#include <string>

#include "framework/events/BaseVariable.h"
#include "framework/events/PayloadTypes.h"

namespace ZentroFramework::Events {

// Reflection sees BaseVariable<> as the parent whatever Base is. Payload must not contain a bare
// comma: std::map<int, int> would be split into two macro arguments.
#define ZENTRO_VARIABLE(Name, Base, Payload)                                                        \
    class Name final : public Base<Payload> {                                                       \
        RACER_OBJECT(Name, BaseVariable<>)                                                          \
                                                                                                    \
    public:                                                                                         \
        /** Sets this variable to `other`'s value (the same rules as SetValue); none is ignored. */ \
        void SetValueFrom(const Name* other) {                                                      \
            if (other) SetValue(other->Value());                                                    \
        }                                                                                           \
    };

/// One variable per payload type; numeric ones are clampable.
#define ZENTRO_VARIABLE_OF(Prefix, Payload, PayloadName, VariableKind) \
    ZENTRO_VARIABLE(Prefix##Variable, VariableKind, Payload)
// Variables.cpp walks the same two lists to register these classes, so a payload added to a list
// gets both its class and its registration.
ZENTRO_EVENT_PAYLOADS(ZENTRO_VARIABLE_OF)
ZENTRO_VARIABLE_ONLY_PAYLOADS(ZENTRO_VARIABLE_OF)
#undef ZENTRO_VARIABLE_OF
ZENTRO_VARIABLE(TransformVariable, BaseVariable, platform::Ref<platform::SceneObject>)

#undef ZENTRO_VARIABLE

}  // namespace ZentroFramework::Events
