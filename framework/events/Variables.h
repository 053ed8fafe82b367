/*
 * Declares the concrete variable assets, one named class for each supported kind of value. The
 * base chosen on each line decides the behaviour: NumericVariable for numbers that can be clamped,
 * BaseVariable for the rest. GameObjectVariable and TransformVariable hold the same reference type
 * and are told apart only by class.
 */
#pragma once
#include <cstdint>
#include <string>

#include "framework/events/BaseVariable.h"

namespace ZentroFramework::Events {

// Base is the name of a class template, completed here with Payload. Whichever is chosen, the
// reflected parent is BaseVariable<>, so numeric and other variables share one registered parent.
#define ZENTRO_VARIABLE(Name, Base, Payload) \
    class Name final : public Base<Payload> { \
        RACER_OBJECT(Name, BaseVariable<>)    \
    };

/// Numeric variables: clampable.
ZENTRO_VARIABLE(ByteVariable, NumericVariable, uint8_t)
ZENTRO_VARIABLE(SByteVariable, NumericVariable, int8_t)
ZENTRO_VARIABLE(ShortVariable, NumericVariable, int16_t)
ZENTRO_VARIABLE(UShortVariable, NumericVariable, uint16_t)
ZENTRO_VARIABLE(IntVariable, NumericVariable, int32_t)
ZENTRO_VARIABLE(UIntVariable, NumericVariable, uint32_t)
ZENTRO_VARIABLE(LongVariable, NumericVariable, int64_t)
ZENTRO_VARIABLE(ULongVariable, NumericVariable, uint64_t)
ZENTRO_VARIABLE(FloatVariable, NumericVariable, float)
ZENTRO_VARIABLE(DoubleVariable, NumericVariable, double)
/// The others pass values through unclamped.
ZENTRO_VARIABLE(BoolVariable, BaseVariable, bool)
ZENTRO_VARIABLE(CharVariable, BaseVariable, char16_t)
ZENTRO_VARIABLE(StringVariable, BaseVariable, std::string)
ZENTRO_VARIABLE(Vector2Variable, BaseVariable, platform::Vec2)
ZENTRO_VARIABLE(Vector3Variable, BaseVariable, platform::Vec3)
ZENTRO_VARIABLE(Vector4Variable, BaseVariable, platform::Vec4)
ZENTRO_VARIABLE(QuaternionVariable, BaseVariable, platform::Quat)
ZENTRO_VARIABLE(ColorVariable, BaseVariable, platform::Color)
ZENTRO_VARIABLE(GameObjectVariable, BaseVariable, platform::Ref<platform::SceneObject>)
ZENTRO_VARIABLE(TransformVariable, BaseVariable, platform::Ref<platform::SceneObject>)
ZENTRO_VARIABLE(ObjectVariable, BaseVariable, platform::Ref<platform::Object>)

#undef ZENTRO_VARIABLE

}  // namespace ZentroFramework::Events
