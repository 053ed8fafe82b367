/*
 * Generates the concrete listener components, one class per row of the event payload list plus one
 * for Transform. The base class does the registering and the delayed forwarding; when its timer
 * fires it invokes `_response` and then the OnResponse defined here, which invokes `response`.
 */
#pragma once
#include "framework/events/BaseGameEventListener.h"
#include "framework/events/TypedGameEvents.h"

namespace ZentroFramework::Events {

// The reflected parent is DebuggableGameEventListener, not the template base, so the base's fields
// have to be registered again for each concrete class. Payload must contain no comma outside
// parentheses, or the preprocessor splits it into two arguments.
#define ZENTRO_TYPED_LISTENER(Name, Payload, Event)                                           \
    class Name final : public BaseGameEventListener<Payload, Event> {                         \
        RACER_OBJECT(Name, DebuggableGameEventListener)                                       \
                                                                                              \
    public:                                                                                   \
        void OnResponse(const Payload& value) override { response.Invoke(value); }            \
        [[nodiscard]] platform::CallbackList<Payload>& MutableResponse() { return response; } \
                                                                                              \
    private:                                                                                  \
        platform::CallbackList<Payload> response;                                             \
    };

/// One listener component per typed event: it forwards the value to `_response`, then to its own `response`.
#define ZENTRO_TYPED_LISTENER_OF(Prefix, Payload, PayloadName, VariableKind) \
    ZENTRO_TYPED_LISTENER(Prefix##GameEventListener, Payload, Prefix##GameEvent)
ZENTRO_EVENT_PAYLOADS(ZENTRO_TYPED_LISTENER_OF)
#undef ZENTRO_TYPED_LISTENER_OF
ZENTRO_TYPED_LISTENER(TransformGameEventListener, platform::Ref<platform::SceneObject>, TransformGameEvent)

#undef ZENTRO_TYPED_LISTENER

}  // namespace ZentroFramework::Events
