/*
 * Turns linear tween progress into eased progress with closed-form polynomials, after pinning both
 * ends to exact values.
 */
#include "platform/tween/Ease.h"

namespace platform {

float EvaluateEase(Ease ease, float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InOutCubic:
            if (t < 0.5f) return 4.0f * t * t * t;
            {
                // Mirrors the first half about (0.5, 0.5): t = 0.75 gives u = 0.5 and 0.9375.
                float u = -2.0f * t + 2.0f;
                return 1.0f - u * u * u * 0.5f;
            }
        case Ease::OutBack: {
            constexpr float c1 = 1.70158f;
            constexpr float c3 = c1 + 1.0f;
            float u = t - 1.0f;
            // Overshoots before settling: t = 0.5 gives about 1.088.
            return 1.0f + c3 * u * u * u + c1 * u * u;
        }
        case Ease::Default:
        case Ease::OutQuad: break;
    }
    return t * (2.0f - t);
}

}  // namespace platform
