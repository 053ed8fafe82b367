/*
 * Registers the key and curve structs' fields for reflection and samples a curve by scanning its
 * keys in order for the segment that holds the requested time.
 */
#include "platform/core/AnimationCurve.h"
#include "platform/reflect/TypeBuilder.h"

RACER_DEFINE_TYPE(platform::Keyframe, "Keyframe") {
    type.Field("time", &platform::Keyframe::time);
    type.Field("value", &platform::Keyframe::value);
    type.Field("inTangent", &platform::Keyframe::inTangent);
    type.Field("outTangent", &platform::Keyframe::outTangent);
}

RACER_DEFINE_TYPE(platform::AnimationCurve, "AnimationCurve") { type.Field("keys", &platform::AnimationCurve::keys); }

namespace platform {

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return 0;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        const Keyframe& a = keys[i - 1];
        const Keyframe& b = keys[i];
        if (time > b.time) continue;
        const float span = b.time - a.time;
        // For ordinary numbers, time is already past a here, so span is positive; the negated test
        // also catches a NaN span.
        if (!(span > 0)) return b.value;
        const float t = (time - a.time) / span;
        const float t2 = t * t;
        const float t3 = t2 * t;
        // Tangents are slopes per unit of time, hence the factor span. Keys (0, 0) and (2, 10)
        // with flat tangents give 5 at time 1, where t is 0.5.
        return (2 * t3 - 3 * t2 + 1) * a.value + (t3 - 2 * t2 + t) * span * a.outTangent +
               (-2 * t3 + 3 * t2) * b.value + (t3 - t2) * span * b.inTangent;
    }
    return keys.back().value;
}

}  // namespace platform
