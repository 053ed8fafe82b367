#include "framework/events/Variables.h"
#include "platform/reflect/TypeBuilder.h"

namespace ZentroFramework::Events {

RACER_DEFINE_TYPE(ZentroFramework::Events::BaseVariable<>, "BaseVariable") {}

#define ZENTRO_DEFINE_VARIABLE(Name)                                      \
    RACER_DEFINE_TYPE(ZentroFramework::Events::Name, #Name) {            \
        type.Field("_value", &Name::_value);                              \
        type.Field("_readOnly", &Name::_readOnly);                        \
        type.Field("_raiseWarning", &Name::_raiseWarning);                \
        type.Field("_isClamped", &Name::_isClamped);                      \
        type.Field("_minClampedValue", &Name::_minClampedValue);          \
        type.Field("_maxClampedValue", &Name::_maxClampedValue);          \
    }

ZENTRO_DEFINE_VARIABLE(ByteVariable)
ZENTRO_DEFINE_VARIABLE(SByteVariable)
ZENTRO_DEFINE_VARIABLE(ShortVariable)
ZENTRO_DEFINE_VARIABLE(UShortVariable)
ZENTRO_DEFINE_VARIABLE(IntVariable)
ZENTRO_DEFINE_VARIABLE(UIntVariable)
ZENTRO_DEFINE_VARIABLE(LongVariable)
ZENTRO_DEFINE_VARIABLE(ULongVariable)
ZENTRO_DEFINE_VARIABLE(FloatVariable)
ZENTRO_DEFINE_VARIABLE(DoubleVariable)
ZENTRO_DEFINE_VARIABLE(BoolVariable)
ZENTRO_DEFINE_VARIABLE(CharVariable)
ZENTRO_DEFINE_VARIABLE(StringVariable)
ZENTRO_DEFINE_VARIABLE(Vector2Variable)
ZENTRO_DEFINE_VARIABLE(Vector3Variable)
ZENTRO_DEFINE_VARIABLE(Vector4Variable)
ZENTRO_DEFINE_VARIABLE(QuaternionVariable)
ZENTRO_DEFINE_VARIABLE(ColorVariable)
ZENTRO_DEFINE_VARIABLE(GameObjectVariable)
ZENTRO_DEFINE_VARIABLE(TransformVariable)
ZENTRO_DEFINE_VARIABLE(ObjectVariable)

}  // namespace ZentroFramework::Events
