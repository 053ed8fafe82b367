/*
 * Registers the rectangle's position and size under fixed names, so reflection can reach them by
 * name.
 */
#include "platform/input/ScreenRect.h"
#include "platform/reflect/TypeBuilder.h"

namespace platform {

RACER_DEFINE_TYPE(platform::ScreenRect, "ScreenRect") {
    type.Field("x", &ScreenRect::x);
    type.Field("y", &ScreenRect::y);
    type.Field("width", &ScreenRect::width);
    type.Field("height", &ScreenRect::height);
}

}  // namespace platform
