#include "framework/events/TypedGameEvents.h"
#include "platform/reflect/TypeBuilder.h"

namespace ZentroFramework::Events {

// Content raises typed events through "Raise" with the value as the argument.
template <class Payload>
constexpr bool kRaisableFromContent = std::is_arithmetic_v<Payload> || std::is_same_v<Payload, std::string> ||
                                      std::is_same_v<Payload, platform::Vec2> || std::is_same_v<Payload, platform::Vec3> ||
                                      std::is_same_v<Payload, platform::Quat>;

#define ZENTRO_DEFINE_TYPED_EVENT(Name, Payload)                                                        \
    RACER_DEFINE_TYPE(ZentroFramework::Events::Name, #Name) {                                          \
        if constexpr (kRaisableFromContent<Payload>)                                                    \
            type.Operation("RaiseValue", static_cast<void (GameEventBase<Payload>::*)(const Payload&)>( \
                                             &GameEventBase<Payload>::Raise));                          \
    }

ZENTRO_DEFINE_TYPED_EVENT(BoolGameEvent, bool)
ZENTRO_DEFINE_TYPED_EVENT(ByteGameEvent, uint8_t)
ZENTRO_DEFINE_TYPED_EVENT(SByteGameEvent, int8_t)
ZENTRO_DEFINE_TYPED_EVENT(CharGameEvent, char16_t)
ZENTRO_DEFINE_TYPED_EVENT(ShortGameEvent, int16_t)
ZENTRO_DEFINE_TYPED_EVENT(UShortGameEvent, uint16_t)
ZENTRO_DEFINE_TYPED_EVENT(IntGameEvent, int32_t)
ZENTRO_DEFINE_TYPED_EVENT(UIntGameEvent, uint32_t)
ZENTRO_DEFINE_TYPED_EVENT(LongGameEvent, int64_t)
ZENTRO_DEFINE_TYPED_EVENT(ULongGameEvent, uint64_t)
ZENTRO_DEFINE_TYPED_EVENT(FloatGameEvent, float)
ZENTRO_DEFINE_TYPED_EVENT(DoubleGameEvent, double)
ZENTRO_DEFINE_TYPED_EVENT(StringGameEvent, std::string)
ZENTRO_DEFINE_TYPED_EVENT(Vector2GameEvent, platform::Vec2)
ZENTRO_DEFINE_TYPED_EVENT(Vector3GameEvent, platform::Vec3)
ZENTRO_DEFINE_TYPED_EVENT(Vector4GameEvent, platform::Vec4)
ZENTRO_DEFINE_TYPED_EVENT(QuaternionGameEvent, platform::Quat)
ZENTRO_DEFINE_TYPED_EVENT(GameObjectGameEvent, platform::Ref<platform::SceneObject>)
ZENTRO_DEFINE_TYPED_EVENT(ObjectGameEvent, platform::Ref<platform::Object>)
ZENTRO_DEFINE_TYPED_EVENT(TransformGameEvent, platform::Ref<platform::SceneObject>)

}  // namespace ZentroFramework::Events
