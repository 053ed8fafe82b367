/*
 * Samples a joint's keys by turning normalized time into a fractional key position, then easing
 * between the two keys around it.
 */
#include "platform/animation/JointTrack.h"
#include "platform/reflect/TypeBuilder.h"

#include <cmath>

namespace platform {

RACER_DEFINE_TYPE(platform::JointTrack, "JointTrack") {
    type.Field("joint", &JointTrack::joint);
    type.Field("rotations", &JointTrack::rotations);
    type.Field("offsets", &JointTrack::offsets);
}

Vec3 SampleJointKeys(const std::vector<Vec3>& keys, float normalized, bool loop) {
    if (keys.empty()) return Vec3::Zero();
    if (keys.size() == 1 || !std::isfinite(normalized)) return keys.front();
    const size_t count = keys.size();
    float position = 0;
    if (loop) {
        float phase = normalized - std::floor(normalized);
        position = phase * static_cast<float>(count);
    } else {
        position = Clamp01(normalized) * static_cast<float>(count - 1);
    }
    // The cap keeps both indices in range when position lands on the end. Three held keys at time
    // 1 give position 2, so from 1, to 2, t 1: the last key. Four looping keys at 1.875 give 3.5,
    // halfway from key 3 to key 0.
    size_t from = std::min(static_cast<size_t>(position), loop ? count - 1 : count - 2);
    size_t to = loop ? (from + 1) % count : from + 1;
    float t = Clamp01(position - static_cast<float>(from));
    // Smoothstep: a limb slows into each key instead of snapping between straight segments.
    t = t * t * (3.0f - 2.0f * t);
    return Lerp(keys[from], keys[to], t);
}

}  // namespace platform
