/*
 * Declares the concrete event assets, giving each payload type a named class on top of
 * GameEventBase<Payload>. The generated classes add no behaviour: raising, listener lists and
 * streams all come from the base. TransformGameEvent is written out by hand because it shares its
 * payload with GameObjectGameEvent and has to report a different type name.
 */
#pragma once
#include <cstdint>
#include <string>

#include "framework/events/GameEventBase.h"

namespace ZentroFramework::Events {

// The reflected parent is the parameterless GameEventBase<>, not the direct base
// GameEventBase<Payload>, which has no registration of its own.
#define ZENTRO_TYPED_EVENT(Name, Payload)                  \
    class Name final : public GameEventBase<Payload> {     \
        RACER_OBJECT(Name, GameEventBase<>)                \
    };

/// The events that carry one value, one per payload type.
ZENTRO_TYPED_EVENT(BoolGameEvent, bool)
ZENTRO_TYPED_EVENT(ByteGameEvent, uint8_t)
ZENTRO_TYPED_EVENT(SByteGameEvent, int8_t)
ZENTRO_TYPED_EVENT(CharGameEvent, char16_t)
ZENTRO_TYPED_EVENT(ShortGameEvent, int16_t)
ZENTRO_TYPED_EVENT(UShortGameEvent, uint16_t)
ZENTRO_TYPED_EVENT(IntGameEvent, int32_t)
ZENTRO_TYPED_EVENT(UIntGameEvent, uint32_t)
ZENTRO_TYPED_EVENT(LongGameEvent, int64_t)
ZENTRO_TYPED_EVENT(ULongGameEvent, uint64_t)
ZENTRO_TYPED_EVENT(FloatGameEvent, float)
ZENTRO_TYPED_EVENT(DoubleGameEvent, double)
ZENTRO_TYPED_EVENT(StringGameEvent, std::string)
ZENTRO_TYPED_EVENT(Vector2GameEvent, platform::Vec2)
ZENTRO_TYPED_EVENT(Vector3GameEvent, platform::Vec3)
ZENTRO_TYPED_EVENT(Vector4GameEvent, platform::Vec4)
ZENTRO_TYPED_EVENT(QuaternionGameEvent, platform::Quat)
ZENTRO_TYPED_EVENT(GameObjectGameEvent, platform::Ref<platform::SceneObject>)
ZENTRO_TYPED_EVENT(ObjectGameEvent, platform::Ref<platform::Object>)

#undef ZENTRO_TYPED_EVENT

/// Carries a transform; in this engine a transform is its scene object.
class TransformGameEvent final : public GameEventBase<platform::Ref<platform::SceneObject>> {
    RACER_OBJECT(TransformGameEvent, GameEventBase<>)

public:
    // ToString calls this virtually, so the event reads "GameEventBase<Transform>" instead of
    // "GameEventBase<GameObject>".
    [[nodiscard]] const char* PayloadTypeName() const override { return "Transform"; }
};

}  // namespace ZentroFramework::Events
