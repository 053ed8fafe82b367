#include "platform/physics/Collider.h"

namespace platform {

RACER_DEFINE_TYPE(platform::Collider, "Collider") { type.Field("isTrigger", &Collider::isTrigger_); }

}  // namespace platform
