#pragma once
#include <vector>

#include "platform/reflect/TypeInfo.h"

namespace platform {

/// One key of an animation curve: the value at a time, with the slopes going in and out of it.
struct Keyframe {
    RACER_STRUCT(Keyframe)
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

/// A value over time through its keys (kept in time order by the author), with cubic Hermite segments between them.
struct AnimationCurve {
    RACER_STRUCT(AnimationCurve)
    std::vector<Keyframe> keys;

    /// The value at `time`; before the first key and after the last the end values hold, and a curve without keys is 0.
    [[nodiscard]] float Evaluate(float time) const;
};

}  // namespace platform

namespace platform::reflect {
template <>
struct OpaqueTypeName<AnimationCurve> {
    static constexpr const char* value = "AnimationCurve";
};
}  // namespace platform::reflect
