/*
 * Registers the typed events, and for some payloads also a "RaiseValue" operation that raises the
 * event with an argument. Numbers, bool, characters, strings, Vec2, Vec3 and Quat qualify; Vec4
 * and the object references do not, so those events get no such operation.
 */
#include "framework/events/TypedGameEvents.h"
#include "platform/reflect/TypeBuilder.h"

namespace ZentroFramework::Events {

// Content raises typed events through "Raise" with the value as the argument.
template <class Payload>
constexpr bool kRaisableFromContent =
    std::is_arithmetic_v<Payload> || std::is_same_v<Payload, std::string> || std::is_same_v<Payload, platform::Vec2> ||
    std::is_same_v<Payload, platform::Vec3> || std::is_same_v<Payload, platform::Quat>;

// Raise is overloaded in the typed base, so the cast selects the form that takes a value over the
// inherited parameterless one.
#define ZENTRO_DEFINE_TYPED_EVENT(Name, Payload)                                                        \
    RACER_DEFINE_TYPE(ZentroFramework::Events::Name, #Name) {                                           \
        if constexpr (kRaisableFromContent<Payload>)                                                    \
            type.Operation("RaiseValue", static_cast<void (GameEventBase<Payload>::*)(const Payload&)>( \
                                             &GameEventBase<Payload>::Raise));                          \
    }

#define ZENTRO_DEFINE_TYPED_EVENT_OF(Prefix, Payload, PayloadName, VariableKind) \
    ZENTRO_DEFINE_TYPED_EVENT(Prefix##GameEvent, Payload)
ZENTRO_EVENT_PAYLOADS(ZENTRO_DEFINE_TYPED_EVENT_OF)
#undef ZENTRO_DEFINE_TYPED_EVENT_OF
ZENTRO_DEFINE_TYPED_EVENT(TransformGameEvent, platform::Ref<platform::SceneObject>)

}  // namespace ZentroFramework::Events
