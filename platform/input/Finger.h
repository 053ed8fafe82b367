#pragma once
#include "platform/core/Math.h"

namespace platform {

/// One finger (or the mouse) on the screen, in pixels from the bottom-left corner.
struct Finger {
    int index = 0;
    Vec2 screenPosition;
    Vec2 lastScreenPosition;   ///< position at the end of the previous frame
    Vec2 startScreenPosition;  ///< where it went down
    bool startedOverGui = false;
    float age = 0;  ///< seconds since it went down
};

/// Which fingers an input reader uses. A default filter takes every finger, including those that began over
/// interface elements, and requires no finger count.
struct FingerFilter {
    bool ignoreStartedOverGui = false;
    int requiredFingerCount = 0;  ///< 0: any number
};

}  // namespace platform
