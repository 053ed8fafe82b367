/*
 * Declares the concrete listener components that react to typed events. Each one binds a payload
 * type to the event class that carries it through BaseGameEventListener, and supplies the
 * OnResponse step that passes the value on to its own callback list. GameObject and Transform
 * listeners share a payload type and differ only in the event class they accept. Pairing a
 * listener with an event of another payload breaks the contract between the two template
 * arguments, so keep both columns in step when adding a line.
 */
#pragma once
#include "framework/events/BaseGameEventListener.h"
#include "framework/events/TypedGameEvents.h"

namespace ZentroFramework::Events {

// RACER_OBJECT names the non-template DebuggableGameEventListener as parent; the real base has a
// comma in its template arguments, which the preprocessor would split into two macro arguments.
// For the same reason a payload type containing a comma needs an alias before it is passed here.
// MutableResponse returns a reference to the live list, so changes made through it affect the next
// response.
#define ZENTRO_TYPED_LISTENER(Name, Payload, Event)                                  \
    class Name final : public BaseGameEventListener<Payload, Event> {                \
        RACER_OBJECT(Name, DebuggableGameEventListener)                              \
                                                                                     \
    public:                                                                          \
        void OnResponse(const Payload& value) override { response.Invoke(value); }   \
        [[nodiscard]] platform::CallbackList<Payload>& MutableResponse() { return response; } \
                                                                                     \
    private:                                                                         \
        platform::CallbackList<Payload> response;                                    \
    };

/// One listener component per typed event: it forwards the value to `_response`, then to its own `response`.
ZENTRO_TYPED_LISTENER(BoolGameEventListener, bool, BoolGameEvent)
ZENTRO_TYPED_LISTENER(ByteGameEventListener, uint8_t, ByteGameEvent)
ZENTRO_TYPED_LISTENER(SByteGameEventListener, int8_t, SByteGameEvent)
ZENTRO_TYPED_LISTENER(CharGameEventListener, char16_t, CharGameEvent)
ZENTRO_TYPED_LISTENER(ShortGameEventListener, int16_t, ShortGameEvent)
ZENTRO_TYPED_LISTENER(UShortGameEventListener, uint16_t, UShortGameEvent)
ZENTRO_TYPED_LISTENER(IntGameEventListener, int32_t, IntGameEvent)
ZENTRO_TYPED_LISTENER(UIntGameEventListener, uint32_t, UIntGameEvent)
ZENTRO_TYPED_LISTENER(LongGameEventListener, int64_t, LongGameEvent)
ZENTRO_TYPED_LISTENER(ULongGameEventListener, uint64_t, ULongGameEvent)
ZENTRO_TYPED_LISTENER(FloatGameEventListener, float, FloatGameEvent)
ZENTRO_TYPED_LISTENER(DoubleGameEventListener, double, DoubleGameEvent)
ZENTRO_TYPED_LISTENER(StringGameEventListener, std::string, StringGameEvent)
ZENTRO_TYPED_LISTENER(Vector2GameEventListener, platform::Vec2, Vector2GameEvent)
ZENTRO_TYPED_LISTENER(Vector3GameEventListener, platform::Vec3, Vector3GameEvent)
ZENTRO_TYPED_LISTENER(Vector4GameEventListener, platform::Vec4, Vector4GameEvent)
ZENTRO_TYPED_LISTENER(QuaternionGameEventListener, platform::Quat, QuaternionGameEvent)
ZENTRO_TYPED_LISTENER(GameObjectGameEventListener, platform::Ref<platform::SceneObject>, GameObjectGameEvent)
ZENTRO_TYPED_LISTENER(TransformGameEventListener, platform::Ref<platform::SceneObject>, TransformGameEvent)
ZENTRO_TYPED_LISTENER(ObjectGameEventListener, platform::Ref<platform::Object>, ObjectGameEvent)

#undef ZENTRO_TYPED_LISTENER

}  // namespace ZentroFramework::Events
