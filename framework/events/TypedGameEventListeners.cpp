#include "framework/events/TypedGameEventListeners.h"
#include "platform/reflect/TypeBuilder.h"

namespace ZentroFramework::Events {

#define ZENTRO_DEFINE_TYPED_LISTENER(Name)                        \
    RACER_DEFINE_TYPE(ZentroFramework::Events::Name, #Name) {    \
        type.Field("startDuration", &Name::startDuration);        \
        type.Field("_event", &Name::_event);                      \
        type.Field("_response", &Name::_response);                \
        type.Field("response", &Name::response);                  \
    }

ZENTRO_DEFINE_TYPED_LISTENER(BoolGameEventListener)
ZENTRO_DEFINE_TYPED_LISTENER(ByteGameEventListener)
ZENTRO_DEFINE_TYPED_LISTENER(SByteGameEventListener)
ZENTRO_DEFINE_TYPED_LISTENER(CharGameEventListener)
ZENTRO_DEFINE_TYPED_LISTENER(ShortGameEventListener)
ZENTRO_DEFINE_TYPED_LISTENER(UShortGameEventListener)
ZENTRO_DEFINE_TYPED_LISTENER(IntGameEventListener)
ZENTRO_DEFINE_TYPED_LISTENER(UIntGameEventListener)
ZENTRO_DEFINE_TYPED_LISTENER(LongGameEventListener)
ZENTRO_DEFINE_TYPED_LISTENER(ULongGameEventListener)
ZENTRO_DEFINE_TYPED_LISTENER(FloatGameEventListener)
ZENTRO_DEFINE_TYPED_LISTENER(DoubleGameEventListener)
ZENTRO_DEFINE_TYPED_LISTENER(StringGameEventListener)
ZENTRO_DEFINE_TYPED_LISTENER(Vector2GameEventListener)
ZENTRO_DEFINE_TYPED_LISTENER(Vector3GameEventListener)
ZENTRO_DEFINE_TYPED_LISTENER(Vector4GameEventListener)
ZENTRO_DEFINE_TYPED_LISTENER(QuaternionGameEventListener)
ZENTRO_DEFINE_TYPED_LISTENER(GameObjectGameEventListener)
ZENTRO_DEFINE_TYPED_LISTENER(TransformGameEventListener)
ZENTRO_DEFINE_TYPED_LISTENER(ObjectGameEventListener)

}  // namespace ZentroFramework::Events
