#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/reflect/TypeInfo.h"

namespace platform {

/// Easing curves of tweens. `Default` stands for the tween system's configurable default (OutQuad unless set).
enum class Ease : int32_t { Default, Linear, OutQuad, InOutCubic, OutBack };

/// Maps linear progress t in [0, 1] through the curve; t <= 0 gives exactly 0 and t >= 1 exactly 1.
/// `Default` is evaluated as OutQuad here; the tween system resolves it to its own default first.
[[nodiscard]] float EvaluateEase(Ease ease, float t);

}  // namespace platform

RACER_ENUM_NAMES(platform::Ease, "Default", "Linear", "OutQuad", "InOutCubic", "OutBack");
