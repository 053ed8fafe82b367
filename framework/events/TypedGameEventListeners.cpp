/*
 * Registers every typed listener under its class name with the same four fields, walking the
 * payload list that also generates the classes. Transform is not in that list and gets its own
 * line.
 */
#include "framework/events/TypedGameEventListeners.h"
#include "platform/reflect/TypeBuilder.h"

namespace ZentroFramework::Events {

#define ZENTRO_DEFINE_TYPED_LISTENER(Name)                    \
    RACER_DEFINE_TYPE(ZentroFramework::Events::Name, #Name) { \
        type.Field("startDuration", &Name::startDuration);    \
        type.Field("_event", &Name::_event);                  \
        type.Field("_response", &Name::_response);            \
        type.Field("response", &Name::response);              \
    }

// The prefix is pasted before the inner macro stringizes it, so Int registers as
// "IntGameEventListener".
#define ZENTRO_DEFINE_TYPED_LISTENER_OF(Prefix, Payload, PayloadName, VariableKind) \
    ZENTRO_DEFINE_TYPED_LISTENER(Prefix##GameEventListener)
ZENTRO_EVENT_PAYLOADS(ZENTRO_DEFINE_TYPED_LISTENER_OF)
#undef ZENTRO_DEFINE_TYPED_LISTENER_OF
ZENTRO_DEFINE_TYPED_LISTENER(TransformGameEventListener)

}  // namespace ZentroFramework::Events
