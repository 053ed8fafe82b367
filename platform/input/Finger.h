#pragma once
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/reflect/TypeInfo.h"

namespace platform {

class SceneObject;

/// One finger (or the mouse) on the screen, in pixels from the bottom-left corner.
struct Finger {
    int index = 0;
    Vec2 screenPosition;
    Vec2 lastScreenPosition;   ///< position at the end of the previous frame
    Vec2 startScreenPosition;  ///< where it went down
    bool startedOverGui = false;
    float age = 0;           ///< seconds since it went down
    int mouseButtons = 0;    ///< for the mouse: bit i set while button i is held; 0 for a touch
    RefBase selectedObject;  ///< the object this finger selected, if a selection reader set one
};

/// Which fingers an input reader uses. A default filter takes every finger, including those that began over
/// interface elements, and requires no finger count, mouse button or selected object.
struct FingerFilter {
    RACER_STRUCT(FingerFilter)
    bool ignoreStartedOverGui = false;
    int requiredFingerCount = 0;          ///< 0: any number
    int requiredMouseButtons = 0;         ///< bit mask every passing finger must hold; 0: none
    Ref<SceneObject> requiredSelectable;  ///< when set, only fingers that selected this object pass

    /// Whether one finger passes the per-finger conditions (the count is checked over the whole set).
    [[nodiscard]] bool Passes(const Finger& finger) const;
};

}  // namespace platform
